/*
 * AT disk controller.
 */
#include "config.h"

unsigned short	hd_base = 0x1f0;
int	hd_maxdrives = 2;
int	hd_retries = 5;
