#pragma once
// Level floors laid from separate boxes (the arena's tiles) have seams. A box sliding over a
// seam can touch the edge of the next box and get a sideways contact that stops it dead. Contacts
// on the top face of a level, bodiless solid box are therefore made to push straight up.
class btCollisionObject;

namespace engine::bullet {

// Installs the contact hook (once per process; Bullet keeps it in a global).
void installFloorSeamHook();
// Marks a bodiless solid box so that the hook looks at its contacts.
void markFloor(btCollisionObject& object);

} // namespace engine::bullet
