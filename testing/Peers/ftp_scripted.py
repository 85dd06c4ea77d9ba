#!/usr/bin/python3
"""Scripted FTP server for tests, on a loopback address and port of the test's choice.

Serves control connections one after another: a two-line greeting ("220-Welcome", "220 Ready"), USER
(331), PASS (230 for --password, else 530), TYPE (200), PWD (257), PASV (227 with a data port of its
own), STOR (150, the data stored under --root, 226) and DELE (250 once the file is removed, 550 when
there is none; logged as "deleted <path>"). Every line received is logged as
"received <repr>". Fault modes (--mode):
  stor-550            STOR is answered with 550
  disk-full-452/552   452 or 552 after the data instead of 226
  pasv-foreign        the PASV reply names 192.168.1.20 (the data port is still its own, on loopback)
  silent-after-greeting   nothing is answered after the greeting
  late-greeting       the greeting comes --delay seconds after the connection
  long-line           the greeting is 1,023 bytes without CR LF
  cut-data            the data connection is reset once --cut-after bytes (1 MiB) have come; the file
                      keeps exactly those
  slow-data           the data is read 64 KiB at a time, 20 ms apart
  pasv-refused        PASV is answered with 425, so no data connection is made
  pasv-closed-port    the PASV reply names a port of its address where nothing listens
A refused transfer (452, 552) keeps no file; a cut one keeps what arrived. --fault-count N limits
late-greeting to the first N connections, stor-550, disk-full-* and cut-data to the first N STOR
commands, and pasv-* to the first N PASV commands; after them the server behaves normally. --rate B
reads the data at most B bytes a second, whatever the mode. --busy-deletes N answers the first N DELE
commands with 450 (file busy) and keeps the file, whatever the mode.
Prints "ready" once listening.
"""
import argparse
import ipaddress
import os
import socket
import struct
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("--address", default="127.0.0.1")
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--root", required=True)
parser.add_argument("--password", default="secret")
parser.add_argument("--mode", default="")
parser.add_argument("--delay", type=float, default=1.5)
parser.add_argument("--cut-after", type=int, default=1 << 20)
parser.add_argument("--fault-count", type=int, default=0)
parser.add_argument("--rate", type=int, default=0)
parser.add_argument("--busy-deletes", type=int, default=0)
args = parser.parse_args()
if not ipaddress.ip_address(args.address).is_loopback:
    sys.exit("loopback addresses only")


def log(text):
    print(text, flush=True)


faults_used = 0


def fault(*modes):
    """True when the mode is one of these and has uses left; each true answer is one use."""
    global faults_used
    if args.mode not in modes or (args.fault_count and faults_used >= args.fault_count):
        return False
    faults_used += 1
    return True


def reply(conn, text):
    conn.sendall(text.encode() + b"\r\n")


def read_line(stream):
    line = stream.readline()
    if line:
        log("received %r" % line)
    return line


def receive_data(data_listener, path, cut):
    data, _ = data_listener.accept()
    data_listener.close()
    received = 0
    started = time.monotonic()
    # With a rate, small reads, each taken only when its time has come: the file grows at that rate.
    size = max(1024, min(65536, args.rate // 20)) if args.rate else 65536
    with open(path, "wb", buffering=0) as out:
        while True:
            chunk = data.recv(size)
            if not chunk:
                break
            if args.rate:
                time.sleep(max(0.0, started + (received + len(chunk)) / args.rate - time.monotonic()))
            if cut and received + len(chunk) >= args.cut_after:
                out.write(chunk[:args.cut_after - received])
                data.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                data.close()
                log("data cut")
                return False
            out.write(chunk)
            received += len(chunk)
            if args.mode == "slow-data":
                time.sleep(0.02)
    data.close()
    log("stored %s %d" % (path, received))
    return True


def session(conn):
    if fault("late-greeting"):
        time.sleep(args.delay)
    if args.mode == "long-line":
        conn.sendall(b"2" * 1023)
        time.sleep(5)
        return
    conn.sendall(b"220-Welcome\r\n220 Ready\r\n")
    stream = conn.makefile("rb")
    data_listener = None
    while True:
        line = read_line(stream)
        if not line:
            return
        if args.mode == "silent-after-greeting":
            continue
        word, _, argument = line.decode("latin-1").rstrip("\r\n").partition(" ")
        if word == "USER":
            reply(conn, "331 Password required")
        elif word == "PASS":
            reply(conn, "230 Logged in" if argument == args.password else "530 Login incorrect")
        elif word == "TYPE":
            reply(conn, "200 Type set")
        elif word == "PWD":
            reply(conn, '257 "/" is the current directory')
        elif word == "PASV":
            if fault("pasv-refused"):
                reply(conn, "425 Cannot open passive connection")
                continue
            data_listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            data_listener.bind((args.address, 0))
            data_listener.listen(1)
            port = data_listener.getsockname()[1]
            if fault("pasv-closed-port"):
                data_listener.close()
                data_listener = None
            host = "192,168,1,20" if args.mode == "pasv-foreign" else args.address.replace(".", ",")
            reply(conn, "227 Entering Passive Mode (%s,%d,%d)." % (host, port >> 8, port & 255))
        elif word == "STOR":
            failure = data_listener is not None and fault("stor-550", "disk-full-452", "disk-full-552", "cut-data")
            if data_listener is None or (failure and args.mode == "stor-550"):
                reply(conn, "550 Permission denied")
                continue
            reply(conn, "150 Ok to send data")
            path = os.path.join(args.root, argument.lstrip("/"))
            complete = receive_data(data_listener, path, failure and args.mode == "cut-data")
            data_listener = None
            if not complete:
                reply(conn, "426 Connection closed; transfer aborted")
            elif failure and args.mode.startswith("disk-full"):
                os.remove(path)
                log("refused %s" % path)
                reply(conn, "452 Insufficient storage space" if args.mode == "disk-full-452"
                      else "552 Exceeded storage allocation")
            else:
                reply(conn, "226 Transfer complete")
        elif word == "DELE":
            path = os.path.join(args.root, argument.lstrip("/"))
            if args.busy_deletes:
                args.busy_deletes -= 1
                log("busy %s" % path)
                reply(conn, "450 File busy")
                continue
            try:
                os.remove(path)
            except OSError:
                reply(conn, "550 No such file")
                continue
            log("deleted %s" % path)
            reply(conn, "250 Deleted")
        else:
            reply(conn, "502 Command not implemented")


listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind((args.address, args.port))
listener.listen(4)
log("ready")
while True:
    conn, peer = listener.accept()
    log("connection from %s:%d" % peer)
    try:
        session(conn)
    except OSError as error:
        log("session ended: %s" % error)
    conn.close()
    log("connection closed")
