/*
 * Floppy disk controller.
 */
#include "config.h"

unsigned short	fd_base = 0x3f0;
int	fd_dmachan = 2;
int	fd_ndrives = 2;
