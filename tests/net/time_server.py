#!/usr/bin/python3
"""A date-and-time endpoint for the tests, on Python's standard library only.

Every GET is answered with the bytes of --answer-file as it is at that moment (the test rewrites it), or,
by --mode, slowly, with a 500, a redirect or an oversized body. With --cert and --key it speaks TLS. It
listens on --port (0 picks a free one) and prints "listening PORT" once it accepts connections; each request
it gets appends one line to --request-log.
"""

import argparse
import http.server
import socketserver
import ssl
import sys
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--answer-file", required=True)
    parser.add_argument("--mode", default="normal", choices=["normal", "slow", "500", "redirect", "oversized"])
    parser.add_argument("--slow-seconds", type=float, default=30.0)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--request-log")
    args = parser.parse_args()
    log_lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, *unused):
            pass

        def answer(self, status, body, headers=()):
            self.send_response(status)
            for name, value in headers:
                self.send_header(name, value)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            if args.request_log:
                with log_lock, open(args.request_log, "a") as log:
                    log.write(f"GET {self.path}\n")
            if args.mode == "slow":
                time.sleep(args.slow_seconds)
            if args.mode == "500":
                self.answer(500, b"<html><body>Internal Server Error</body></html>\n")
                return
            if args.mode == "redirect":
                self.answer(302, b"", [("Location", "https://127.0.0.1/elsewhere")])
                return
            if args.mode == "oversized":
                self.answer(200, b"2026-05-01/12:00:00" + b"x" * 2048)
                return
            with open(args.answer_file, "rb") as f:
                self.answer(200, f.read())

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True
        allow_reuse_address = True

        def handle_error(self, request, client_address):
            pass  # a client that gives up on our certificate is part of the tests

    server = Server(("127.0.0.1", args.port), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        # The handshake runs in the request's thread, so one client stuck in it never holds up the others.
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    print(f"listening {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
