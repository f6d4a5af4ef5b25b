/*
 * Stand-in for the screen-multiplexer driver nscr: reports the device count
 * and the per-device space its space file reserves.
 */
#include <stdio.h>
#include "kernel.h"

/* Defined by the nscr space file. */
extern unsigned int nscr_ndev;
extern unsigned int nscr_pd[];
static unsigned int *volatile nscr_space = nscr_pd;

int nscrreport(void)
{
	const struct kdriver *me = kdriver_find("nscr");
	long size = ksym_size("nscr_pd");

	printf("nscr: devices %u major %d\n", nscr_ndev, me ? me->cmajor : -1);
	if (size < 0 || nscr_space == NULL) {
		printf("nscr: space unknown\n");
		return 0;
	}
	printf("nscr: space %ld words", size / 4);
	if (nscr_ndev > 0)
		printf(" (%ld bytes a device)", size / (long)nscr_ndev);
	printf("\n");
	if (nscr_ndev == 0) {
		printf("nscr: error: no devices configured\n");
		return 1;
	}
	if (me != NULL && me->units > 0 && (unsigned)me->units != nscr_ndev) {
		printf("nscr: error: %u devices, the system file configures %d\n", nscr_ndev, me->units);
		return 1;
	}
	return 0;
}
