/*
 * Serial ports on the motherboard: I/O base and interrupt of each.
 */
#include "config.h"

struct asy_port {
	unsigned short	base;
	unsigned short	vect;
};

struct asy_port asy_ports[] = {
	{ 0x3f8, 4 },
	{ 0x2f8, 3 },
};

int	asy_nports = sizeof(asy_ports) / sizeof(asy_ports[0]);
int	asy_fifo = 1;		/* use the receive FIFO when there is one */
