// The rules suite's scenario harness, built into this program as well (it lives with the settle and
// stack tests).
#include "rules/harness/Scenario.cpp"
