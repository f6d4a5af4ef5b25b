#include <gtest/gtest.h>
#include "support/common.h"
