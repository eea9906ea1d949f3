#pragma once

namespace velk {

// The program's start after its application object is made, up to the login window shown: the
// desktop's look, the message boxes, the frame, the database and its parameters. False when the
// start-up refused (its message shown). The whole file is checked once the front desk shows.
bool startToLogin();

} // namespace velk
