// The page's side of the browser visit link (platform/net/webrtc_peer_transport.h),
// linked into the browser build as an emscripten JS library.
//
// A host opens a room at the page's own server (ws[s]://HOST/signal,
// scripts/web_serve.py) and is given its code; a guest enters the room by
// that code. The server relays the offer, the answer and the ICE candidates;
// then the two pages talk over two data channels of one RTCPeerConnection,
// made on both sides with fixed ids (nothing to announce):
//   0 "reliable": ordered, reliable    1 "latest": unordered, never resent
// No STUN or TURN server: on one network the pages' own addresses meet.
//
// Everything happens in callbacks; what the game needs is queued as events
// that the transport reads once a frame (babycare_rtc_next). The queue is
// capped: a flooding peer loses its own messages, never the link's events.
// Leaving (Close, the tab closing) tells the server, which tells the other
// page at once; the channels' own closing tells it too, a little later.

var LibraryBabycareRtc = {
  $BabycareRtc: {
    // Event kinds, in the order of RtcBridge::EventKind.
    ROOM: 0, OPEN: 1, RELIABLE: 2, LATEST: 3, CLOSED: 4, FAILED: 5, ROOM_ENDED: 6,
    MAX_QUEUED_MESSAGES: 512,
    MAX_MESSAGE_BYTES: 1028,  // the peer link's cap with the latest channel's sequence number
    REFUSALS: {
      full: 'the room already has a visitor',
      unknown: 'no room has that code',
      busy: 'the meeting point is busy',
    },
    events: [],
    messages: 0,
    socket: null,
    pc: null,
    channels: null,
    role: null,   // 'host', 'guest' or null
    open: false,
    timer: null,
    unloadHooked: false,

    push: function(kind, data) {
      var isMessage = kind === BabycareRtc.RELIABLE || kind === BabycareRtc.LATEST;
      if (isMessage) {
        if (BabycareRtc.messages >= BabycareRtc.MAX_QUEUED_MESSAGES) return;
        BabycareRtc.messages++;
      }
      BabycareRtc.events.push({ kind: kind, data: data || new Uint8Array(0), message: isMessage });
    },
    text: function(kind, words) {
      BabycareRtc.push(kind, new TextEncoder().encode(words));
    },

    signalUrl: function() {
      if (typeof Module !== 'undefined' && Module.babycareSignalUrl) return Module.babycareSignalUrl;
      return (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/signal';
    },
    say: function(message) {
      var socket = BabycareRtc.socket;
      if (socket && socket.readyState === 1) socket.send(JSON.stringify(message));
    },

    start: function(role, code, timeoutMs) {
      BabycareRtc.stop(false);
      BabycareRtc.role = role;
      if (!BabycareRtc.unloadHooked && typeof window !== 'undefined') {
        BabycareRtc.unloadHooked = true;
        window.addEventListener('pagehide', function() { BabycareRtc.stop(true); });
      }
      var socket;
      try {
        socket = new WebSocket(BabycareRtc.signalUrl());
      } catch (e) {
        BabycareRtc.fail('the meeting point cannot be reached');
        return;
      }
      BabycareRtc.socket = socket;
      if (role === 'guest') {
        BabycareRtc.timer = setTimeout(function() {
          BabycareRtc.fail('no answer from the host in time');
        }, timeoutMs);
      }
      socket.onopen = function() {
        BabycareRtc.say(role === 'host' ? { type: 'host' } : { type: 'join', code: code });
      };
      socket.onmessage = function(event) {
        if (socket !== BabycareRtc.socket) return;
        var message;
        try { message = JSON.parse(event.data); } catch (e) { return; }
        if (message && typeof message === 'object') BabycareRtc.hear(message);
      };
      socket.onclose = function() {
        if (socket !== BabycareRtc.socket) return;
        BabycareRtc.socket = null;
        if (BabycareRtc.role === 'host') {
          BabycareRtc.drop();
          BabycareRtc.role = null;
          BabycareRtc.push(BabycareRtc.ROOM_ENDED);
        } else if (!BabycareRtc.open) {
          BabycareRtc.fail('the meeting point cannot be reached');
        }
      };
    },

    // A message of the server's.
    hear: function(message) {
      var rtc = BabycareRtc;
      switch (message.type) {
        case 'room':
          if (rtc.role === 'host' && typeof message.code === 'string') rtc.text(rtc.ROOM, message.code);
          return;
        case 'peer':  // host: a guest came in; the host makes the offer
          if (rtc.role !== 'host') return;
          rtc.connect();
          rtc.pc.createOffer().then(function(offer) {
            return rtc.pc.setLocalDescription(offer);
          }).then(function() {
            rtc.say({ type: 'signal', data: { kind: 'offer', sdp: rtc.pc.localDescription.sdp } });
          }).catch(function() { rtc.lost(); });
          return;
        case 'joined':
          if (rtc.role === 'guest') rtc.connect();
          return;
        case 'refused':
          if (rtc.role === 'guest') rtc.fail(rtc.REFUSALS[message.reason] || 'the host refused');
          else if (rtc.role === 'host') { rtc.stop(false); rtc.push(rtc.ROOM_ENDED); }
          return;
        case 'signal':
          if (rtc.pc && message.data && typeof message.data === 'object') rtc.signal(message.data);
          return;
        case 'left':
          rtc.lost();
          return;
        case 'expired':
          if (rtc.role === 'host') { rtc.stop(false); rtc.push(rtc.ROOM_ENDED); }
          return;
      }
    },

    // The other page's offer, answer or candidate.
    signal: function(data) {
      var rtc = BabycareRtc, pc = rtc.pc;
      if (data.kind === 'offer' && rtc.role === 'guest' && typeof data.sdp === 'string') {
        pc.setRemoteDescription({ type: 'offer', sdp: data.sdp }).then(function() {
          return pc.createAnswer();
        }).then(function(answer) {
          return pc.setLocalDescription(answer);
        }).then(function() {
          rtc.say({ type: 'signal', data: { kind: 'answer', sdp: pc.localDescription.sdp } });
        }).catch(function() { rtc.fail('the host\'s offer was not usable'); });
      } else if (data.kind === 'answer' && rtc.role === 'host' && typeof data.sdp === 'string') {
        pc.setRemoteDescription({ type: 'answer', sdp: data.sdp }).catch(function() { rtc.lost(); });
      } else if (typeof data.candidate === 'string') {
        pc.addIceCandidate(data.candidate === '' ? null : data).catch(function() {});
      }
    },

    connect: function() {
      var rtc = BabycareRtc;
      rtc.drop();
      var pc = new RTCPeerConnection({ iceServers: [] });
      rtc.pc = pc;
      var reliable = pc.createDataChannel('reliable', { negotiated: true, id: 0, ordered: true });
      var latest = pc.createDataChannel('latest', { negotiated: true, id: 1, ordered: false, maxRetransmits: 0 });
      rtc.channels = [reliable, latest];
      var opened = 0;
      rtc.channels.forEach(function(channel, index) {
        channel.binaryType = 'arraybuffer';
        channel.onopen = function() {
          if (pc !== rtc.pc || ++opened < 2) return;
          rtc.open = true;
          if (rtc.timer) { clearTimeout(rtc.timer); rtc.timer = null; }
          rtc.push(rtc.OPEN);
        };
        channel.onmessage = function(event) {
          if (pc !== rtc.pc || !(event.data instanceof ArrayBuffer)) return;
          if (event.data.byteLength > rtc.MAX_MESSAGE_BYTES) return;
          rtc.push(index === 0 ? rtc.RELIABLE : rtc.LATEST, new Uint8Array(event.data));
        };
        channel.onclose = function() { if (pc === rtc.pc) rtc.lost(); };
      });
      pc.onicecandidate = function(event) {
        if (pc !== rtc.pc || !event.candidate) return;
        rtc.say({ type: 'signal', data: { candidate: event.candidate.candidate, sdpMid: event.candidate.sdpMid,
                                          sdpMLineIndex: event.candidate.sdpMLineIndex } });
      };
      pc.onconnectionstatechange = function() {
        if (pc === rtc.pc && (pc.connectionState === 'failed' || pc.connectionState === 'closed')) rtc.lost();
      };
    },

    // The peer is gone (it left, its tab closed, the link broke).
    lost: function() {
      var rtc = BabycareRtc, wasOpen = rtc.open;
      rtc.drop();
      if (rtc.role === 'guest') {
        if (wasOpen) { rtc.stop(false); rtc.push(rtc.CLOSED); } else rtc.fail('the host went away');
        return;
      }
      if (wasOpen) rtc.push(rtc.CLOSED);  // the host's room stays open for the next guest
    },

    fail: function(words) {
      BabycareRtc.stop(true);
      BabycareRtc.text(BabycareRtc.FAILED, words);
    },

    // Closes the peer connection, keeps the room.
    drop: function() {
      var rtc = BabycareRtc;
      if (rtc.channels) rtc.channels.forEach(function(c) { c.onopen = c.onmessage = c.onclose = null; c.close(); });
      if (rtc.pc) { rtc.pc.onicecandidate = rtc.pc.onconnectionstatechange = null; rtc.pc.close(); }
      rtc.channels = null;
      rtc.pc = null;
      rtc.open = false;
    },

    // Leaves everything; `tell`: say so to the server first.
    stop: function(tell) {
      var rtc = BabycareRtc;
      rtc.drop();
      if (rtc.timer) { clearTimeout(rtc.timer); rtc.timer = null; }
      if (rtc.socket) {
        if (tell) rtc.say({ type: 'leave' });
        var socket = rtc.socket;
        rtc.socket = null;
        socket.onopen = socket.onmessage = socket.onclose = null;
        socket.close();
      }
      rtc.role = null;
    },
  },

  babycare_rtc_host__deps: ['$BabycareRtc'],
  babycare_rtc_host: function() {
    BabycareRtc.events = [];
    BabycareRtc.messages = 0;
    BabycareRtc.start('host', '', 0);
  },

  babycare_rtc_join__deps: ['$BabycareRtc'],
  babycare_rtc_join: function(code, timeoutMs) {
    BabycareRtc.events = [];
    BabycareRtc.messages = 0;
    BabycareRtc.start('guest', UTF8ToString(code), timeoutMs);
  },

  babycare_rtc_send__deps: ['$BabycareRtc'],
  babycare_rtc_send: function(bytes, length, reliable) {
    var rtc = BabycareRtc;
    if (!rtc.open || !rtc.channels) return 0;
    var channel = rtc.channels[reliable ? 0 : 1];
    if (channel.readyState !== 'open') return 0;
    try {
      channel.send(HEAPU8.slice(bytes, bytes + length));
    } catch (e) {
      return 0;
    }
    return 1;
  },

  babycare_rtc_close__deps: ['$BabycareRtc'],
  babycare_rtc_close: function() {
    BabycareRtc.stop(true);
    BabycareRtc.events = [];
    BabycareRtc.messages = 0;
  },

  babycare_rtc_next__deps: ['$BabycareRtc'],
  babycare_rtc_next: function(buffer, capacity, lengthPtr) {
    var rtc = BabycareRtc;
    var event = rtc.events.shift();
    if (!event) return -1;
    if (event.message) rtc.messages--;
    var length = Math.min(event.data.length, capacity);
    HEAPU8.set(event.data.subarray(0, length), buffer);
    HEAP32[lengthPtr >> 2] = length;
    return event.kind;
  },
};

autoAddDeps(LibraryBabycareRtc, '$BabycareRtc');
mergeInto(LibraryManager.library, LibraryBabycareRtc);
