#!/usr/bin/python3
"""An SFTP subsystem for sshd that acts as a server without OpenSSH's fsync extension.

Runs the SFTP server program given by the arguments (its path and options) and relays every packet
between it and the client unchanged, except that the server's version reply no longer offers
"fsync@openssh.com", and the server's reply to each such request is replaced by status 8 (operation
unsupported). Everything else, the file data included, reaches the server and comes back as it is.
"""
import struct
import subprocess
import sys
import threading

FXP_VERSION = 2
FXP_STATUS = 101
FXP_EXTENDED = 200
FX_OP_UNSUPPORTED = 8
FSYNC = b"fsync@openssh.com"


def read_exactly(stream, size):
    data = b""
    while len(data) < size:
        chunk = stream.read(size - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def read_packet(stream):
    """The packet's body (type byte first), or None at the end of the stream."""
    length = read_exactly(stream, 4)
    return None if length is None else read_exactly(stream, struct.unpack(">I", length)[0])


def write_packet(stream, body):
    stream.write(struct.pack(">I", len(body)) + body)
    stream.flush()


def text(data, at):
    """The string at the offset and the offset after it."""
    size = struct.unpack_from(">I", data, at)[0]
    return data[at + 4:at + 4 + size], at + 4 + size


def packed(data):
    return struct.pack(">I", len(data)) + data


server = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
fsync_requests = set()  # ids of fsync requests the server has not answered yet
lock = threading.Lock()


def requests():
    """Client to server: notes each fsync request's id before the server can answer it."""
    while True:
        body = read_packet(sys.stdin.buffer)
        if body is None:
            break
        if body[0] == FXP_EXTENDED and text(body, 5)[0] == FSYNC:
            with lock:
                fsync_requests.add(struct.unpack_from(">I", body, 1)[0])
        write_packet(server.stdin, body)
    server.stdin.close()


threading.Thread(target=requests, daemon=True).start()
while True:
    body = read_packet(server.stdout)
    if body is None:
        break
    if body[0] == FXP_VERSION:
        extensions, at = b"", 5
        while at < len(body):
            name, at = text(body, at)
            data, at = text(body, at)
            if name != FSYNC:
                extensions += packed(name) + packed(data)
        body = body[:5] + extensions
    elif body[0] == FXP_STATUS:
        request = struct.unpack_from(">I", body, 1)[0]
        with lock:
            unsupported = request in fsync_requests
            fsync_requests.discard(request)
        if unsupported:
            body = bytes([FXP_STATUS]) + struct.pack(">II", request, FX_OP_UNSUPPORTED) + \
                packed(b"Operation unsupported") + packed(b"")
    write_packet(sys.stdout.buffer, body)
server.wait()
