#pragma once
// The test main refuses every connect or datagram outside the loopback and fails the test
// that made it. A test of that guard takes the refused addresses itself, so they are not
// reported as its failure.
#include <string>
#include <vector>

std::vector<std::string> TakeRefusedOutsideAddresses();
