#pragma once

namespace velk {

// Starts the first desktop calculator found on the search path; false when there is none.
bool startCalculator();

} // namespace velk
