/*
 * Clone driver: no tunable data.
 */
#include "config.h"

int	clone_debug = 0;
