#pragma once

namespace velk {

// Makes message boxes the way messages and questions are shown while no other sink is installed.
void installMessageBoxes();

} // namespace velk
