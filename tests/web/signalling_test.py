#!/usr/bin/python3
"""The visit's signalling endpoint (scripts/web_serve.py) against real pages'
traffic and a hostile page's: two pages meet by code, a third is refused,
codes go stale, and malformed, oversized, flooding or guessing connections
are closed without disturbing the room beside them. Loopback only.

    /usr/bin/python3 tests/web/signalling_test.py
"""

import asyncio
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))

import aiohttp  # noqa: E402
from aiohttp import WSMsgType  # noqa: E402
from aiohttp.test_utils import TestServer  # noqa: E402

import web_serve  # noqa: E402
from web_serve import Refused, Rooms  # noqa: E402

OFFER = {"kind": "offer", "sdp": "v=0\r\no=- 1 2 IN IP4 127.0.0.1\r\n"}


class FakeClock:
    def __init__(self):
        self.now = 1000.0

    def __call__(self):
        return self.now


class RoomsTest(unittest.TestCase):
    """The rooms alone, on a clock the test turns."""

    def setUp(self):
        self.clock = FakeClock()
        self.rooms = Rooms(clock=self.clock)

    def refused(self, call, *args):
        with self.assertRaises(Refused) as caught:
            call(*args)
        return caught.exception.reason

    def test_two_meet_a_third_is_refused_and_the_code_dies_with_its_host(self):
        code = self.rooms.host("host")
        self.assertRegex(code, r"^[A-HJ-NP-Z2-9]{5}$")
        self.assertEqual(self.rooms.join("guest", f"  {code.lower()} "), "host", "typed loosely, still the room")
        self.assertEqual(self.refused(self.rooms.join, "third", code), "full")
        self.assertEqual(self.rooms.leave("guest"), "host")
        self.assertEqual(self.rooms.join("next", code), "host", "a guest's leaving frees the room")
        self.assertEqual(self.rooms.leave("host"), "next", "the guest is told its host left")
        self.assertIsNone(self.rooms.other("next"))
        self.assertEqual(self.refused(self.rooms.join, "late", code), "unknown", "the code expired with hosting")
        self.assertEqual(len(self.rooms), 0)

    def test_codes_that_name_no_room(self):
        self.rooms.host("host")
        for code in ["", "ABC", "ABCDEFG", "AB CD", "ABCD0", None, 12345, ["ABCDE"]]:
            with self.subTest(code=code):
                self.assertEqual(self.refused(self.rooms.join, "guest", code), "unknown")

    def test_one_role_per_page_and_a_cap_on_rooms(self):
        code = self.rooms.host("host")
        self.assertEqual(self.refused(self.rooms.host, "host"), "busy")
        self.assertEqual(self.refused(self.rooms.join, "host", code), "busy", "a host cannot be its own guest")
        capped = Rooms(clock=self.clock, max_rooms=2)
        capped.host("a")
        capped.host("b")
        self.assertEqual(self.refused(capped.host, "c"), "busy")

    def test_a_room_without_a_guest_expires(self):
        code = self.rooms.host("host")
        self.clock.now += web_serve.WAITING_ROOM_SECONDS - 1
        self.assertEqual(self.rooms.expire(), [])
        self.rooms.join("guest", code)
        self.clock.now += 2 * web_serve.WAITING_ROOM_SECONDS
        self.assertEqual(self.rooms.expire(), [], "a visit under way never expires")
        self.rooms.leave("guest")
        self.clock.now += web_serve.WAITING_ROOM_SECONDS
        self.assertEqual(self.rooms.expire(), ["host"], "the wait starts again when the guest leaves")
        self.assertEqual(self.refused(self.rooms.join, "guest", code), "unknown")

    def test_a_pairing_relays_only_so_many_signals(self):
        code = self.rooms.host("host")
        self.assertFalse(self.rooms.count_signal("host"), "nobody to relay to yet")
        self.rooms.join("guest", code)
        relayed = sum(self.rooms.count_signal("guest") for _ in range(web_serve.MAX_SIGNALS_PER_PAIRING + 10))
        self.assertEqual(relayed, web_serve.MAX_SIGNALS_PER_PAIRING)

    def test_signal_shapes(self):
        cases = [
            (OFFER, OFFER),
            ({"kind": "answer", "sdp": "x"}, {"kind": "answer", "sdp": "x"}),
            ({"candidate": "candidate:1 1 udp 1 127.0.0.1 5000 typ host", "sdpMid": "0", "sdpMLineIndex": 0},
             {"candidate": "candidate:1 1 udp 1 127.0.0.1 5000 typ host", "sdpMid": "0", "sdpMLineIndex": 0}),
            ({"candidate": ""}, {"candidate": "", "sdpMid": None, "sdpMLineIndex": None}),
            ({"kind": "rollback", "sdp": "x"}, None),
            ({"kind": "offer", "sdp": "x" * (web_serve.MAX_SDP_CHARS + 1)}, None),
            ({"kind": "offer", "sdp": "x", "extra": 1}, None),
            ({"kind": "offer", "sdp": 5}, None),
            ({"candidate": "x" * (web_serve.MAX_CANDIDATE_CHARS + 1)}, None),
            ({"candidate": "c", "sdpMLineIndex": 99}, None),
            ({"candidate": "c", "sdpMLineIndex": True}, None),
            ({"candidate": "c", "sdpMid": {"a": 1}}, None),
            ({"candidate": "c", "other": 1}, None),
            ("offer", None),
            ([OFFER], None),
        ]
        for data, expected in cases:
            with self.subTest(data=str(data)[:60]):
                self.assertEqual(web_serve.valid_signal(data), expected)


class EndpointTest(unittest.IsolatedAsyncioTestCase):
    """The endpoint served on 127.0.0.1, with real WebSocket clients."""

    async def asyncSetUp(self):
        self.root = tempfile.TemporaryDirectory()
        folder = os.path.join(self.root.name, "web")
        os.mkdir(folder)
        with open(os.path.join(folder, "index.html"), "w") as page:
            page.write("<html>the page</html>")
        with open(os.path.join(self.root.name, "secret.txt"), "w") as secret:
            secret.write("not for the page")
        self.signalling = web_serve.Signalling(log=lambda _line: None)
        self.server = TestServer(web_serve.make_app(folder, self.signalling), host="127.0.0.1", port=0)
        await self.server.start_server()
        self.session = aiohttp.ClientSession()

    async def asyncTearDown(self):
        await self.session.close()
        await self.server.close()
        self.root.cleanup()

    def url(self, path):
        return f"http://127.0.0.1:{self.server.port}{path}"

    async def page(self, **headers):
        return await self.session.ws_connect(self.url("/signal"), headers=headers)

    async def said(self, ws):
        msg = await asyncio.wait_for(ws.receive(), 5)
        self.assertEqual(msg.type, WSMsgType.TEXT, f"a message, not {msg.type}")
        return json.loads(msg.data)

    async def closed_with(self, ws):
        while True:
            msg = await asyncio.wait_for(ws.receive(), 5)
            if msg.type in (WSMsgType.CLOSE, WSMsgType.CLOSING, WSMsgType.CLOSED):
                return ws.close_code
            self.assertEqual(msg.type, WSMsgType.TEXT)

    async def hosted(self):
        host = await self.page()
        await host.send_json({"type": "host"})
        room = await self.said(host)
        self.assertEqual(room["type"], "room")
        return host, room["code"]

    async def joined(self, code, host=None):
        """A page that joined the room `code`; its host, when given, heard of it."""
        guest = await self.page()
        await guest.send_json({"type": "join", "code": code})
        self.assertEqual(await self.said(guest), {"type": "joined"})
        if host is not None:
            self.assertEqual(await self.said(host), {"type": "peer"})
        return guest

    async def test_a_visit_meets_relays_and_parts(self):
        host, code = await self.hosted()
        guest = await self.joined(code.lower(), host)
        await host.send_json({"type": "signal", "data": OFFER})
        self.assertEqual(await self.said(guest), {"type": "signal", "data": OFFER})
        candidate = {"candidate": "candidate:1 1 udp 1 127.0.0.1 5000 typ host", "sdpMid": "0", "sdpMLineIndex": 0}
        await guest.send_json({"type": "signal", "data": candidate})
        self.assertEqual(await self.said(host), {"type": "signal", "data": candidate})
        # A third page is refused and the two in the room hear nothing of it.
        third = await self.page()
        await third.send_json({"type": "join", "code": code})
        self.assertEqual(await self.said(third), {"type": "refused", "reason": "full"})
        # Closing the tab is leaving: the host hears it at once.
        await guest.close()
        self.assertEqual(await self.said(host), {"type": "left"})
        # Then the host leaves by its button: the code is stale.
        await host.send_json({"type": "leave"})
        await third.send_json({"type": "join", "code": code})
        self.assertEqual(await self.said(third), {"type": "refused", "reason": "unknown"})
        await host.close()
        await third.close()

    async def test_a_host_closing_tells_its_guest_and_the_code_goes_stale(self):
        host, code = await self.hosted()
        guest = await self.joined(code)
        await host.close()
        self.assertEqual(await self.said(guest), {"type": "left"})
        late = await self.page()
        await late.send_json({"type": "join", "code": code})
        self.assertEqual(await self.said(late), {"type": "refused", "reason": "unknown"})
        await guest.close()
        await late.close()

    async def test_hostile_messages_close_only_the_sender(self):
        host, code = await self.hosted()
        cases = [
            ("binary", lambda ws: ws.send_bytes(b"\x00\x01"), 1003),
            ("not JSON", lambda ws: ws.send_str("{type: host"), 1008),
            ("a JSON list", lambda ws: ws.send_str("[1, 2]"), 1008),
            ("an unknown type", lambda ws: ws.send_json({"type": "become-host"}), 1008),
            ("no type", lambda ws: ws.send_json({"code": code}), 1008),
            ("a signal with more fields", lambda ws: ws.send_json({"type": "signal", "data": OFFER, "to": "x"}), 1008),
            ("a signal of the wrong shape", lambda ws: ws.send_json({"type": "signal", "data": {"sdp": 1}}), 1008),
            ("over the size cap", lambda ws: ws.send_str(json.dumps({"type": "signal", "data": {
                "kind": "offer", "sdp": "x" * (web_serve.MAX_MESSAGE_BYTES + 1)}})), 1009),
        ]
        for name, send, close_code in cases:
            with self.subTest(name):
                ws = await self.page()
                await send(ws)
                self.assertEqual(await self.closed_with(ws), close_code)
        # The room beside them is untouched: its guest still gets in.
        guest = await self.joined(code, host)
        await guest.close()
        await host.close()

    async def test_a_flood_is_cut_off(self):
        host, code = await self.hosted()
        flood = await self.joined(code)
        for _ in range(int(web_serve.RATE_BURST) * 5):
            await flood.send_json({"type": "signal", "data": OFFER})
        self.assertEqual(await self.closed_with(flood), 1008)
        relayed = []
        while True:  # the host heard at most the pairing's share, then that the flooder left
            said = await self.said(host)
            if said["type"] == "left":
                break
            relayed.append(said)
        self.assertLessEqual(len(relayed), web_serve.MAX_SIGNALS_PER_PAIRING)
        await host.close()

    async def test_guessing_codes_is_cut_off(self):
        host, code = await self.hosted()
        guesser = await self.page()
        for _ in range(web_serve.MAX_JOIN_TRIES):
            await guesser.send_json({"type": "join", "code": "ZZZZZ" if code != "ZZZZZ" else "YYYYY"})
            self.assertEqual(await self.said(guesser), {"type": "refused", "reason": "unknown"})
        await guesser.send_json({"type": "join", "code": code})
        self.assertEqual(await self.closed_with(guesser), 1008, "the right code after five wrong ones is too late")
        await host.close()

    async def test_another_sites_page_and_too_many_pages_are_turned_away(self):
        with self.assertRaises(aiohttp.WSServerHandshakeError) as caught:
            await self.page(Origin="http://elsewhere.example")
        self.assertEqual(caught.exception.status, 403)
        own = await self.page(Origin=f"http://127.0.0.1:{self.server.port}")
        await own.close()
        pages = [await self.page() for _ in range(web_serve.MAX_CONNECTIONS)]
        with self.assertRaises(aiohttp.WSServerHandshakeError) as caught:
            await self.page()
        self.assertEqual(caught.exception.status, 503)
        for ws in pages:
            await ws.close()

    async def test_the_page_is_served_and_nothing_outside_its_folder(self):
        async with self.session.get(self.url("/")) as response:
            self.assertEqual(response.status, 200)
            self.assertIn("the page", await response.text())
        for path in ["/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt"]:
            with self.subTest(path):
                reader, writer = await asyncio.open_connection("127.0.0.1", self.server.port)
                writer.write(f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n".encode())
                answer = (await asyncio.wait_for(reader.read(), 5)).decode(errors="replace")
                writer.close()
                self.assertNotIn("not for the page", answer)
                self.assertRegex(answer.split("\r\n")[0], r" (400|403|404) ")


if __name__ == "__main__":
    unittest.main()
