#!/usr/bin/python3
"""Scripted SFTP server for tests (paramiko), on a loopback address and port of the test's choice.

Password login (--user, --password), files under --root; a removed file is logged as "removed <path>". Like a server without the fsync extension, it
refuses fsync, unless --fsync is given. Every open is logged as "open <path> flags 0x<SFTP flags> mode 0<permission bits>". Fault modes
(--mode):
  root-unopenable   opening "/" as a directory is refused (permission denied)
  close-mid-write   the server ends once 1 MiB has been written
  cut-write         the connection is cut once --cut-after bytes (1 MiB) of a file have come; the file
                    keeps exactly those and the server goes on
  no-space          every write is answered with status 14 (no space on the file system)
  slow-handshake    the SSH handshake starts 1.5 s after the connection
  stall             the connection is accepted and never answered
--fault-count N limits slow-handshake to the first N connections, and no-space and cut-write to the
first N files opened; after them the server behaves normally. --rate B takes the data of a file at most
B bytes a second, whatever the mode.
Prints "ready" once listening.
"""
import argparse
import ipaddress
import os
import socket
import sys
import threading
import time

import paramiko
from paramiko.sftp import SFTP_NO_SUCH_FILE, SFTP_PERMISSION_DENIED

parser = argparse.ArgumentParser()
parser.add_argument("--address", default="127.0.0.1")
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--host-key", required=True)
parser.add_argument("--root", required=True)
parser.add_argument("--user", default="user")
parser.add_argument("--password", default="secret")
parser.add_argument("--mode", default="")
parser.add_argument("--cut-after", type=int, default=1 << 20)
parser.add_argument("--fault-count", type=int, default=0)
parser.add_argument("--rate", type=int, default=0)
parser.add_argument("--fsync", action="store_true")
args = parser.parse_args()
if not ipaddress.ip_address(args.address).is_loopback:
    sys.exit("loopback addresses only")


def log(text):
    print(text, flush=True)


faults_lock = threading.Lock()
faults_used = 0


def fault(*modes):
    """True when the mode is one of these and has uses left; each true answer is one use."""
    global faults_used
    with faults_lock:
        if args.mode not in modes or (args.fault_count and faults_used >= args.fault_count):
            return False
        faults_used += 1
        return True


class Server(paramiko.ServerInterface):
    def __init__(self, conn):
        self.conn = conn

    def check_auth_password(self, username, password):
        ok = username == args.user and password == args.password
        return paramiko.AUTH_SUCCESSFUL if ok else paramiko.AUTH_FAILED

    def get_allowed_auths(self, username):
        return "password"

    def check_channel_request(self, kind, chanid):
        return paramiko.OPEN_SUCCEEDED if kind == "session" else paramiko.OPEN_FAILED_ADMINISTRATIVELY_PROHIBITED


class Handle(paramiko.SFTPHandle):
    written = 0

    def __init__(self, flags, conn):
        super().__init__(flags)
        self.conn = conn
        self.fault = fault("no-space", "cut-write")
        self.file_written = 0
        self.cut = False
        self.started = time.monotonic()

    def write(self, offset, data):
        if self.fault and args.mode == "no-space":
            return 14
        if self.cut:  # writes the client sent before the cut are not taken either
            return paramiko.sftp.SFTP_CONNECTION_LOST
        if args.mode == "close-mid-write" and Handle.written >= 1 << 20:
            log("closing mid-write")
            os._exit(0)
        Handle.written += len(data)
        if args.rate:  # the data is taken when its time has come: the file grows at that rate
            time.sleep(max(0.0, self.started + (self.file_written + len(data)) / args.rate - time.monotonic()))
        if self.fault and args.mode == "cut-write" and self.file_written + len(data) >= args.cut_after:
            super().write(offset, data[:args.cut_after - self.file_written])
            self.writefile.flush()
            self.cut = True
            log("connection cut")
            self.conn.shutdown(socket.SHUT_RDWR)
            return paramiko.sftp.SFTP_CONNECTION_LOST
        self.file_written += len(data)
        return super().write(offset, data)


class Files(paramiko.SFTPServerInterface):
    def __init__(self, server, *rest, **named):
        super().__init__(server, *rest, **named)
        self.conn = server.conn

    def _local(self, path):
        return os.path.join(args.root, path.lstrip("/"))

    def open(self, path, flags, attr):
        try:
            fd = os.open(self._local(path), flags, 0o600)
            handle = Handle(flags, self.conn)
            handle.writefile = os.fdopen(fd, "wb")
            handle.filename = self._local(path)
            return handle
        except OSError:
            return SFTP_NO_SUCH_FILE

    def remove(self, path):
        try:
            os.remove(self._local(path))
        except OSError:
            return SFTP_NO_SUCH_FILE
        log("removed %s" % path)
        return paramiko.sftp.SFTP_OK

    def list_folder(self, path):
        if args.mode == "root-unopenable" and path == "/":
            return SFTP_PERMISSION_DENIED
        return []

    def stat(self, path):
        return paramiko.SFTPAttributes.from_stat(os.stat(self._local(path)))


class LoggingSftpServer(paramiko.SFTPServer):
    def _process(self, t, request_number, msg):
        if t == paramiko.sftp.CMD_OPEN:
            path = msg.get_text()
            pflags = msg.get_int()
            attr = paramiko.SFTPAttributes._from_msg(msg)
            log("open %s flags 0x%x mode 0%o" % (path, pflags, (attr.st_mode or 0) & 0o7777))
            handle = self.server.open(path, self._convert_pflags(pflags), attr)
            return self._send_handle_response(request_number, handle)
        if t == paramiko.sftp.CMD_EXTENDED and args.fsync:
            start = msg.packet.tell()
            if msg.get_text() == "fsync@openssh.com":
                handle = self.file_table.get(msg.get_binary())
                if handle is None:
                    return self._send_status(request_number, paramiko.sftp.SFTP_BAD_MESSAGE)
                handle.writefile.flush()
                os.fsync(handle.writefile.fileno())
                return self._send_status(request_number, paramiko.sftp.SFTP_OK)
            msg.packet.seek(start)
        return super()._process(t, request_number, msg)


def serve(conn):
    if args.mode == "stall":
        time.sleep(3600)
    if fault("slow-handshake"):
        time.sleep(1.5)
    transport = paramiko.Transport(conn)
    transport.add_server_key(paramiko.Ed25519Key.from_private_key_file(args.host_key))
    transport.set_subsystem_handler("sftp", LoggingSftpServer, Files)
    transport.start_server(server=Server(conn))
    while transport.is_active():
        time.sleep(0.05)


listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind((args.address, args.port))
listener.listen(4)
log("ready")
while True:
    conn, peer = listener.accept()
    log("connection from %s:%d" % peer)
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
