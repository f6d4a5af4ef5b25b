/*
 * Parallel printer port.
 */
#include "config.h"

unsigned short	lp_base[] = { 0x378 };
int	lp_nports = 1;
int	lp_timeout = 60;	/* seconds before a stalled printer is reported */
