"""SMTP server over TLS from the first byte for the mail tests.

Usage: smtp_server.py CERT KEY OUTBOX USER PASSWORD

Listens on 127.0.0.1 on a free port and prints "PORT <number>" once it accepts connections.
Every accepted letter is saved in the folder OUTBOX/<n> (n from 1): "raw.eml" as received,
"envelope" (lines: EHLO name, sender, recipients), and what the mail reader makes of it: "subject"
and "body" decoded to UTF-8, "charset" of the body, "priority" (X-Priority) and every attachment
under its file name in "attachments". Recipients containing "refused" are refused. Runs until its
standard input closes.
"""

import email
import email.policy
import logging
import socket
import ssl
import sys
import warnings
from pathlib import Path

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Outbox:
    def __init__(self, folder):
        self.folder = Path(folder)
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if "refused" in address:
            return "550 5.1.1 Recipient refused"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        letter = self.folder / str(self.count)
        (letter / "attachments").mkdir(parents=True)
        (letter / "raw.eml").write_bytes(envelope.original_content)
        (letter / "envelope").write_text(
            "\n".join([session.host_name or "", envelope.mail_from] + envelope.rcpt_tos) + "\n")
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        (letter / "subject").write_text(str(message["Subject"] or ""))
        (letter / "priority").write_text(str(message["X-Priority"] or ""))
        body = message.get_body(preferencelist=("plain",))
        (letter / "body").write_text(body.get_content() if body else "")
        (letter / "charset").write_text((body.get_content_charset() if body else None) or "")
        for part in message.iter_attachments():
            (letter / "attachments" / part.get_filename()).write_bytes(
                part.get_payload(decode=True))
        return "250 Message accepted"


def main():
    # Its warnings about AUTH without STARTTLS do not apply to a TLS-only port.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    cert, key, outbox, user, password = sys.argv[1:6]
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        return AuthResult(success=ok, handled=False)

    # The whole connection is TLS from the first byte; the server's own TLS check only knows
    # STARTTLS, so it is left off.
    port = free_port()
    controller = Controller(Outbox(outbox), hostname="127.0.0.1", port=port,
                            ssl_context=context, authenticator=authenticate,
                            auth_required=True, auth_require_tls=False)
    controller.start()
    print("PORT", port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
