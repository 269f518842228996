#!/usr/bin/python3
"""A mail submission server for the feedback tests, on Debian's python3-aiosmtpd.

It listens on 127.0.0.1:--port, offers STARTTLS with --cert and --key and requires it, requires a login
that --password checks, and writes each message it accepts (as received, after the dot-unstuffing) to
--folder as message-N.eml. Every login attempt, good or bad, appends one line to --folder/logins (the
mechanism and whether the password was right, never the password). By --mode:

  normal        as above
  refuse-login  every login is refused (535)
  550           the recipient is refused (550)
  slow          accepts connections and says nothing for --slow-seconds (no greeting)
  no-starttls   offers no STARTTLS and would take a login in the clear

It prints "listening PORT" once it accepts connections.
"""

import argparse
import os
import socket
import ssl
import sys
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def serve_silently(port, seconds):
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(16)
    print(f"listening {port}", flush=True)
    held = []
    while True:
        connection, _ = listener.accept()
        held.append(connection)
        threading.Timer(seconds, connection.close).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--mode", default="normal", choices=["normal", "refuse-login", "550", "slow", "no-starttls"])
    parser.add_argument("--slow-seconds", type=float, default=60.0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()

    if args.mode == "slow":
        serve_silently(args.port, args.slow_seconds)
        return

    lock = threading.Lock()
    count = [0]

    def note_login(mechanism, good):
        with lock, open(os.path.join(args.folder, "logins"), "a") as log:
            log.write(f"{mechanism} {'accepted' if good else 'refused'}\n")

    def authenticator(server, session, envelope, mechanism, auth_data):
        good = (
            args.mode != "refuse-login"
            and isinstance(auth_data, LoginPassword)
            and auth_data.password.decode("utf-8", "replace") == args.password
        )
        note_login(mechanism, good)
        return AuthResult(success=good, handled=False)

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if args.mode == "550":
                return "550 5.1.1 No such mailbox here"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            with lock:
                count[0] += 1
                name = os.path.join(args.folder, f"message-{count[0]}.eml")
            with open(name + ".part", "wb") as out:
                out.write(envelope.original_content or envelope.content)
            os.rename(name + ".part", name)
            return "250 OK"

    parameters = {
        "authenticator": authenticator,
        "auth_required": True,
        "auth_require_tls": args.mode != "no-starttls",
    }
    if args.mode != "no-starttls":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
        parameters["tls_context"] = context
        parameters["require_starttls"] = True
    controller = Controller(Handler(), hostname="127.0.0.1", port=args.port, **parameters)
    controller.start()
    print(f"listening {args.port}", flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    sys.exit(main())
