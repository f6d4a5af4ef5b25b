#include <gtest/gtest.h>
#include "support/attribs.h"
