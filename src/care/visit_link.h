// The seams between the room and the local-network visit, neither of which
// includes the other. The visit's components implement VisitSession and
// AddressEntry, the room's touch marker implements TouchMarker (each derives
// through platform::ComponentOf<T, Base>), so either side reaches the other
// by type; in a scene without the other side the references stay empty.
#pragma once

#include "platform/core/component.h"

namespace care {

// The network session of a visit ("Invite"), on the household object "Main"
// beside Main. Main keeps it for the visit's own steps (the disconnect
// forms' OK reaches it through Main::invite).
class VisitSession : public platform::AbstractComponentOf<VisitSession> {
 public:
  // Leaves the visit: the link closes (the peer is told) and the room ends
  // the visit; nothing when no visit is on.
  virtual void SetPlayersOffline() = 0;
};

// The room's own baby ("MainBaby"), whose care a visit must not lose: the
// visit finishes the care under way before it hides the baby, and saves the
// room's care before it reloads the room.
class CaredBaby : public platform::AbstractComponentOf<CaredBaby> {
 public:
  // Stores the room's care: the bars, the experience, the bottles and
  // diapers and the clock.
  virtual void SaveProgress() = 0;
  // Ends a feeding or a diaper change under way as done: the bottle or the
  // diaper spent, its bar full, the room camera back. Nothing otherwise.
  virtual void FinishCare() = 0;
};

// The visit's address entry ("Connect"): the room's address button asks it
// to open the on-screen keyboard for the host's address.
class AddressEntry : public platform::AbstractComponentOf<AddressEntry> {
 public:
  virtual void SetAdress() = 0;
};

// The room's touch-point marker ("CirclePoint"): a touch on the floor or on
// a visiting baby shows it at the touched point.
class TouchMarker : public platform::AbstractComponentOf<TouchMarker> {
 public:
  // Restarts the marker at world x `newX`, z `newZ` (metres), on the floor.
  virtual void ShowPoint(float newX, float newZ) = 0;
};

}  // namespace care
