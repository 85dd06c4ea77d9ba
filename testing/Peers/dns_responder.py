#!/usr/bin/python3
"""Scripted DNS responder for tests: answers every query on ADDRESS:PORT with the bytes of a file.

--reply FILE     the answer datagram, sent as it is (its id included)
--from-port N    send the answer from another socket bound to ADDRESS:N
--silent         read queries and never answer
Prints "ready" once bound. Loopback addresses only.
"""
import argparse
import ipaddress
import socket
import sys

parser = argparse.ArgumentParser()
parser.add_argument("--address", required=True)
parser.add_argument("--port", type=int, default=53)
parser.add_argument("--reply")
parser.add_argument("--from-port", type=int)
parser.add_argument("--silent", action="store_true")
args = parser.parse_args()
if not ipaddress.ip_address(args.address).is_loopback:
    sys.exit("loopback addresses only")

server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
server.bind((args.address, args.port))
sender = server
if args.from_port:
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sender.bind((args.address, args.from_port))
reply = open(args.reply, "rb").read() if args.reply else b""
print("ready", flush=True)

while True:
    query, peer = server.recvfrom(65535)
    print("query %s from %s:%d" % (query.hex(), peer[0], peer[1]), flush=True)
    if not args.silent:
        sender.sendto(reply, peer)
