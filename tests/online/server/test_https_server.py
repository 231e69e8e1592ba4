#!/usr/bin/env python3
"""HTTPS server for the online tests, on 127.0.0.1 at an ephemeral port.

Usage: test_https_server.py FOLDER

Makes a throw-away CA and a certificate for 127.0.0.1 in FOLDER with openssl, prints the port on the
first line of its output and serves until its parent goes away. Each request is answered from
FOLDER/scenario.json, read afresh every time: {"/path": {...}} with the keys
  status (200), type (content type), body (text), hex (body as hex), repeat (times the body is sent),
  location (a redirect target; "{port}" is replaced), stall (seconds to wait after the headers, then
  close), drop (close the connection after half the body, with the full length announced).
A route may also be a list of such objects, each with "when" (text): the first whose "when" is part of
the request body answers (no "when" matches every body). Unknown paths get 404 with an HTML page. Every request is appended to FOLDER/requests.jsonl as
{"method", "path", "type", "body"} before it is answered.
"""

import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time

folder = sys.argv[1]


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, cwd=folder, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def make_certificates():
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=XJ5 Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


log_lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.answer(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.answer(self.rfile.read(length))

    def answer(self, request_body):
        with log_lock, open(os.path.join(folder, "requests.jsonl"), "a") as log:
            log.write(json.dumps({"method": self.command, "path": self.path,
                                  "type": self.headers.get("Content-Type", ""),
                                  "body": request_body.decode("latin-1")}) + "\n")
        try:
            with open(os.path.join(folder, "scenario.json")) as f:
                scenario = json.load(f)
        except (OSError, ValueError):
            scenario = {}

        route = scenario.get(self.path)
        if isinstance(route, list):
            text = request_body.decode("latin-1")
            route = next((r for r in route if r.get("when", "") in text), None)
        if route is None:
            route = {"status": 404, "type": "text/html",
                     "body": "<html><body><h1>404 Not Found</h1></body></html>"}

        if "hex" in route:
            body = bytes.fromhex(route["hex"])
        else:
            body = route.get("body", "").encode("utf-8")
        body *= route.get("repeat", 1)

        self.send_response(route.get("status", 200))
        if "location" in route:
            self.send_header("Location", route["location"].replace("{port}", str(port)))
        if "type" in route:
            self.send_header("Content-Type", route["type"])
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()

        if "stall" in route:
            self.wfile.flush()
            time.sleep(route["stall"])
            self.close_connection = True
            return
        if route.get("drop"):
            self.wfile.write(body[:len(body) // 2])
            self.close_connection = True
            return
        self.wfile.write(body)


def watch_parent(parent):
    while os.getppid() == parent:
        time.sleep(0.5)
    os._exit(0)


make_certificates()
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
server.socket = context.wrap_socket(server.socket, server_side=True)
port = server.server_address[1]
threading.Thread(target=watch_parent, args=(os.getppid(),), daemon=True).start()
print(port, flush=True)
server.serve_forever()
