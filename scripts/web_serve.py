#!/usr/bin/python3
"""Serves the browser build's folder and the visit's signalling endpoint.

    web_serve.py [--port 8080] [--bind 127.0.0.1] --root build/web

Two pages meet for a visit at ws://HOST:PORT/signal. The endpoint only
introduces them: it relays the WebRTC offer, answer and ICE candidates of the
two pages in a room, and the visit itself then runs between the pages. Rooms
live in this process's memory, nothing else is kept.

The protocol, JSON text messages:

    page -> server  {"type": "host"}                  open a room
                    {"type": "join", "code": "K7QMD"}  enter one
                    {"type": "signal", "data": {...}}  to the other page
                    {"type": "leave"}                  leave the room
    server -> page  {"type": "room", "code": "K7QMD"}  the host's room
                    {"type": "peer"}                   host: a guest came in
                    {"type": "joined"}                 guest: in the room
                    {"type": "refused", "reason": R}   guest: "full", "unknown", "busy"
                    {"type": "signal", "data": {...}}  from the other page
                    {"type": "left"}                   the other page left
                    {"type": "expired"}                host: the room closed unused

A signal's data is an offer or an answer {"kind": "offer"|"answer", "sdp": S}
or a candidate {"candidate": C, "sdpMid": M, "sdpMLineIndex": I}; only those
fields, checked, are passed on.

A code is five characters from 32 that cannot be misread (no 0/O, 1/I),
drawn by the system's random source. It names the room while its host is
connected and expires when the host leaves or after ten minutes without a
guest. A room holds two pages: a third is refused. Everything a page sends is
outside data: a message that is not text, too long, not JSON of the shapes
above, or one too many in a second closes that page's connection (code 1008;
1009 for size), so a hostile page spends only its own connection.
"""

import argparse
import asyncio
import json
import os
import re
import secrets
import sys
import time

from aiohttp import WSCloseCode, WSMsgType, web

CODE_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789"
CODE_LENGTH = 5
CODE_PATTERN = re.compile(r"^[A-Z2-9]{5}$")

# Limits; each in the unit it names.
MAX_MESSAGE_BYTES = 8192        # a data-channel offer is under 1 KiB
MAX_SDP_CHARS = 6000
MAX_CANDIDATE_CHARS = 512
MAX_MID_CHARS = 32
MAX_ROOMS = 256                 # rooms open at once; the next host is refused
MAX_CONNECTIONS = 64            # pages connected at once; the next is turned away
MAX_JOIN_TRIES = 5              # codes one connection may try (no guessing)
MAX_SIGNALS_PER_PAIRING = 64    # relayed messages while two pages pair up
RATE_PER_SECOND = 20.0          # messages per second a page may send ...
RATE_BURST = 40.0               # ... with this many at once
WAITING_ROOM_SECONDS = 600.0    # a room without a guest expires after this
IDLE_SECONDS = 20.0             # a page that neither hosts nor joins is closed after this
HEARTBEAT_SECONDS = 15.0        # pings that find a vanished page


class Refused(Exception):
    """A request the rooms turn down, with the reason the page is told."""

    def __init__(self, reason):
        super().__init__(reason)
        self.reason = reason


class Room:
    def __init__(self, code, host, now):
        self.code = code
        self.host = host
        self.guest = None
        self.opened = now        # when the room last had no guest
        self.signals = 0


class Rooms:
    """The rooms by code; peers are any objects the caller tells apart."""

    def __init__(self, clock=time.monotonic, draw=secrets.choice, max_rooms=MAX_ROOMS):
        self._clock = clock
        self._draw = draw
        self._max_rooms = max_rooms
        self._by_code = {}
        self._by_peer = {}

    def __len__(self):
        return len(self._by_code)

    def host(self, peer):
        """Opens a room for `peer`; its code."""
        if peer in self._by_peer:
            raise Refused("busy")
        if len(self._by_code) >= self._max_rooms:
            raise Refused("busy")
        for _ in range(100):
            code = "".join(self._draw(CODE_ALPHABET) for _ in range(CODE_LENGTH))
            if code not in self._by_code:
                break
        else:
            raise Refused("busy")
        room = Room(code, peer, self._clock())
        self._by_code[code] = room
        self._by_peer[peer] = room
        return code

    def join(self, peer, code):
        """Puts `peer` in the room `code` as its guest; the room's host."""
        if peer in self._by_peer:
            raise Refused("busy")
        code = code.strip().upper() if isinstance(code, str) else ""
        room = self._by_code.get(code) if CODE_PATTERN.match(code) else None
        if room is None:
            raise Refused("unknown")
        if room.guest is not None:
            raise Refused("full")
        room.guest = peer
        room.signals = 0
        self._by_peer[peer] = room
        return room.host

    def __contains__(self, peer):
        return peer in self._by_peer

    def other(self, peer):
        """The other page in `peer`'s room, or None."""
        room = self._by_peer.get(peer)
        if room is None:
            return None
        return room.guest if peer is room.host else room.host

    def count_signal(self, peer):
        """True when `peer` may relay one more signal in its pairing."""
        room = self._by_peer.get(peer)
        if room is None or room.guest is None:
            return False
        room.signals += 1
        return room.signals <= MAX_SIGNALS_PER_PAIRING

    def leave(self, peer):
        """Takes `peer` out; the page to tell that it left, or None. A host
        leaving ends its room (the code expires); a guest leaving frees the
        room for the next."""
        room = self._by_peer.pop(peer, None)
        if room is None:
            return None
        if peer is room.host:
            del self._by_code[room.code]
            if room.guest is not None:
                self._by_peer.pop(room.guest, None)
            return room.guest
        room.guest = None
        room.opened = self._clock()
        return room.host

    def expire(self):
        """Ends the rooms that waited too long without a guest; their hosts."""
        now = self._clock()
        stale = [r for r in self._by_code.values() if r.guest is None and now - r.opened >= WAITING_ROOM_SECONDS]
        for room in stale:
            self.leave(room.host)
        return [room.host for room in stale]


def valid_signal(data):
    """The signal's data as it is passed on, or None when it is not one."""
    if not isinstance(data, dict):
        return None
    if set(data) == {"kind", "sdp"}:
        if data["kind"] in ("offer", "answer") and isinstance(data["sdp"], str) and len(data["sdp"]) <= MAX_SDP_CHARS:
            return {"kind": data["kind"], "sdp": data["sdp"]}
        return None
    if "candidate" in data and set(data) <= {"candidate", "sdpMid", "sdpMLineIndex"}:
        candidate, mid, index = data["candidate"], data.get("sdpMid"), data.get("sdpMLineIndex")
        if not isinstance(candidate, str) or len(candidate) > MAX_CANDIDATE_CHARS:
            return None
        if mid is not None and (not isinstance(mid, str) or len(mid) > MAX_MID_CHARS):
            return None
        if index is not None and (type(index) is not int or not 0 <= index < 16):
            return None
        return {"candidate": candidate, "sdpMid": mid, "sdpMLineIndex": index}
    return None


class Bucket:
    """Messages a page may still send now: RATE_PER_SECOND, RATE_BURST at once."""

    def __init__(self, clock):
        self._clock = clock
        self._tokens = RATE_BURST
        self._at = clock()

    def take(self):
        now = self._clock()
        self._tokens = min(RATE_BURST, self._tokens + (now - self._at) * RATE_PER_SECOND)
        self._at = now
        if self._tokens < 1.0:
            return False
        self._tokens -= 1.0
        return True


class Signalling:
    """The WebSocket endpoint over Rooms."""

    def __init__(self, rooms=None, log=None):
        self.rooms = rooms or Rooms()
        self.connections = set()
        self._log = log or (lambda line: print(line, file=sys.stderr, flush=True))

    async def send(self, ws, message):
        if ws is not None and not ws.closed:
            try:
                await ws.send_str(json.dumps(message))
            except (ConnectionError, RuntimeError):
                pass

    def same_origin(self, request):
        origin = request.headers.get("Origin")
        if origin is None:
            return True  # not a browser: nothing to protect it from
        return re.sub(r"^https?://", "", origin) == request.host

    async def handle(self, request):
        if not self.same_origin(request):
            return web.Response(status=403, text="signalling is for this server's own page")
        if len(self.connections) >= MAX_CONNECTIONS:
            return web.Response(status=503, text="too many pages connected")
        ws = web.WebSocketResponse(max_msg_size=MAX_MESSAGE_BYTES, heartbeat=HEARTBEAT_SECONDS)
        await ws.prepare(request)
        self.connections.add(ws)
        idle = asyncio.get_running_loop().call_later(IDLE_SECONDS, self._close_idle, ws)
        try:
            await self._serve(ws, idle)
        finally:
            idle.cancel()
            self.connections.discard(ws)
            await self._leave(ws)
        return ws

    def _close_idle(self, ws):
        if ws not in self.rooms:
            asyncio.ensure_future(ws.close(code=WSCloseCode.POLICY_VIOLATION, message=b"idle"))

    async def _serve(self, ws, idle):
        bucket, tries = Bucket(time.monotonic), 0
        async for msg in ws:
            if msg.type != WSMsgType.TEXT:
                return await ws.close(code=WSCloseCode.UNSUPPORTED_DATA, message=b"text only")
            if not bucket.take():
                return await ws.close(code=WSCloseCode.POLICY_VIOLATION, message=b"too many messages")
            try:
                message = json.loads(msg.data)
            except ValueError:
                message = None
            kind = message.get("type") if isinstance(message, dict) else None
            if kind == "host":
                try:
                    code = self.rooms.host(ws)
                except Refused as refused:
                    await self.send(ws, {"type": "refused", "reason": refused.reason})
                    continue
                idle.cancel()
                await self.send(ws, {"type": "room", "code": code})
            elif kind == "join":
                tries += 1
                if tries > MAX_JOIN_TRIES:
                    return await ws.close(code=WSCloseCode.POLICY_VIOLATION, message=b"too many codes tried")
                try:
                    host = self.rooms.join(ws, message.get("code"))
                except Refused as refused:
                    await self.send(ws, {"type": "refused", "reason": refused.reason})
                    continue
                idle.cancel()
                await self.send(ws, {"type": "joined"})
                await self.send(host, {"type": "peer"})
            elif kind == "signal":
                data = valid_signal(message.get("data"))
                if data is None or set(message) != {"type", "data"}:
                    return await ws.close(code=WSCloseCode.POLICY_VIOLATION, message=b"malformed signal")
                if not self.rooms.count_signal(ws):
                    continue  # not paired (yet or any more), or past the pairing's share: dropped
                await self.send(self.rooms.other(ws), {"type": "signal", "data": data})
            elif kind == "leave":
                await self._leave(ws)
            else:
                return await ws.close(code=WSCloseCode.POLICY_VIOLATION, message=b"malformed message")

    async def _leave(self, ws):
        other = self.rooms.leave(ws)
        await self.send(other, {"type": "left"})

    async def expire_rooms(self):
        while True:
            await asyncio.sleep(5.0)
            for host in self.rooms.expire():
                await self.send(host, {"type": "expired"})


def make_app(root, signalling=None):
    signalling = signalling or Signalling()
    app = web.Application()
    app["signalling"] = signalling

    async def index(_request):
        return web.FileResponse(os.path.join(root, "index.html"), headers={"Cache-Control": "no-store"})

    async def start_expiry(app):
        app["expiry"] = asyncio.ensure_future(signalling.expire_rooms())

    async def stop_expiry(app):
        app["expiry"].cancel()

    async def close_pages(_app):
        for ws in list(signalling.connections):
            await ws.close(code=WSCloseCode.GOING_AWAY, message=b"server stops")

    app.router.add_get("/signal", signalling.handle)
    app.router.add_get("/", index)
    app.router.add_static("/", root, show_index=False)
    app.on_startup.append(start_expiry)
    app.on_cleanup.append(stop_expiry)
    app.on_shutdown.append(close_pages)
    return app


def main():
    parser = argparse.ArgumentParser(description="The page's files and the visit's signalling endpoint.")
    parser.add_argument("--port", type=int, default=8080, help="0: any free port (printed)")
    parser.add_argument("--bind", default="127.0.0.1", help="the address to listen on (0.0.0.0: the LAN)")
    parser.add_argument("--root", required=True, help="the browser build's folder")
    args = parser.parse_args()
    app = make_app(os.path.abspath(args.root))

    async def run():
        runner = web.AppRunner(app, access_log=None)
        await runner.setup()
        site = web.TCPSite(runner, args.bind, args.port)
        await site.start()
        port = runner.addresses[0][1]
        print(f"serving http://{args.bind}:{port}/ (signalling at /signal)", flush=True)
        try:
            await asyncio.Event().wait()
        finally:
            await runner.cleanup()

    try:
        asyncio.run(run())
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
