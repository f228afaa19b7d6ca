#!/usr/bin/env python3
"""A weather service on loopback for the weather client's tests.

Argument: a JSON object mapping a path ("/v1/search", "/v1/forecast") to the list of replies
it gives, one per request, the last one repeated. A reply is {"status": 200, "body": "..."},
optionally with "padTo": n (the body padded with spaces to n bytes), "location": an address
(sent as the Location header, for a redirect) or "stall": true (the request is read and never
answered). Prints "port N" once listening, then "GET <path and
query>" for every request as it arrives, before answering it.
"""
import http.server
import json
import sys
import threading

script = json.loads(sys.argv[1])
served = {}
lock = threading.Lock()
never = threading.Event()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        with lock:
            print("GET " + self.path, flush=True)
            replies = script.get(path, [{"status": 404, "body": ""}])
            n = served.get(path, 0)
            served[path] = n + 1
            reply = replies[min(n, len(replies) - 1)]
        if reply.get("stall"):
            never.wait()
            return
        body = reply.get("body", "").encode("utf-8")
        body += b" " * max(0, reply.get("padTo", 0) - len(body))
        self.send_response(reply.get("status", 200))
        self.send_header("Content-Type", "application/json")
        if "location" in reply:
            self.send_header("Location", reply["location"])
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print("port %d" % server.server_address[1], flush=True)
server.serve_forever()
