// What the household and the room ask of the local-network visit, which is
// still to come. The visit's components implement these (derive through
// platform::ComponentOf<T, Base>), so the room reaches them by type; until
// then no object carries one and the references stay empty.
#pragma once

#include "platform/component.h"

namespace care {

// The network session of a visit ("Invite"), on the household object "Main"
// beside Main. Main keeps it for the visit's own steps; it asks nothing of it.
class VisitSession : public platform::AbstractComponentOf<VisitSession> {};

// The visit's address entry ("Connect"): the room's address button asks it
// to open the on-screen keyboard for the host's address.
class AddressEntry : public platform::AbstractComponentOf<AddressEntry> {
 public:
  virtual void SetAdress() = 0;
};

}  // namespace care
