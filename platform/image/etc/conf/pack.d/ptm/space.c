/*
 * Pseudo-terminal masters.
 */
#include "config.h"

int	pt_cnt = PTM_UNITS;
