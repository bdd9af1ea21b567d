#pragma once
// The text helpers moved to the text module; this name stays for the code
// that still includes it from here.
#include "text/text_util.h"
