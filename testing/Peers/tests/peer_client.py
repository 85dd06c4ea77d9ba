#!/usr/bin/python3
"""Uploads files to a loopback FTP or SFTP server, one connection per file, to try the servers' fault
switches. Each file holds --size bytes of a counting pattern. One line per file goes to --result:
"ok <seconds>" or "failed <seconds> <reason>", the seconds counting from the connect.
"""
import argparse
import ftplib
import io
import sys
import time

import paramiko

parser = argparse.ArgumentParser()
parser.add_argument("--result", required=True)
parser.add_argument("--protocol", choices=["ftp", "sftp"], required=True)
parser.add_argument("--port", type=int, required=True)
parser.add_argument("--user", required=True)
parser.add_argument("--password", required=True)
parser.add_argument("--known-hosts")
parser.add_argument("--fsync", action="store_true")
parser.add_argument("--size", type=int, default=1000)
parser.add_argument("names", nargs="+")
args = parser.parse_args()

data = bytes(i % 251 for i in range(args.size))


def ftp_upload(name):
    ftp = ftplib.FTP()
    try:
        ftp.connect("127.0.0.1", args.port, timeout=10)
        ftp.login(args.user, args.password)
        ftp.storbinary("STOR " + name, io.BytesIO(data))
    finally:
        ftp.close()  # no QUIT: the scripted server does not know it


def sftp_upload(name):
    client = paramiko.SSHClient()
    client.load_host_keys(args.known_hosts)
    client.set_missing_host_key_policy(paramiko.RejectPolicy())
    try:
        client.connect("127.0.0.1", args.port, args.user, args.password, timeout=10, banner_timeout=10,
                       look_for_keys=False, allow_agent=False)
        sftp = client.open_sftp()
        with sftp.open(name, "wb") as remote:
            remote.write(data)
            if args.fsync:
                sftp._request(paramiko.sftp.CMD_EXTENDED, "fsync@openssh.com", remote.handle)
    finally:
        client.close()


with open(args.result, "w") as result:
    for name in args.names:
        started = time.monotonic()
        try:
            (ftp_upload if args.protocol == "ftp" else sftp_upload)(name)
            result.write("ok %.3f\n" % (time.monotonic() - started))
        except Exception as error:
            reason = " ".join(str(error).split()) or type(error).__name__
            result.write("failed %.3f %s\n" % (time.monotonic() - started, reason))
sys.exit(0)
