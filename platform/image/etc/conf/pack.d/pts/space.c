/*
 * Pseudo-terminal slaves.
 */
#include "config.h"

int	pts_cnt = PTS_UNITS;
