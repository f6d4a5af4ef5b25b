/*
 * Stand-in for the npa stub driver of the pczz (built with ZZ_MC: mczz)
 * driver, pcz1 or mcz1: the port-management tool's one node. It has no
 * space file; its report says where the kernel put it.
 */
#include <stdio.h>
#include "kernel.h"

#ifdef ZZ_MC
#define STUB	"mcz1"
#define DRIVER	"mczz"
int mcz1report(void)
#else
#define STUB	"pcz1"
#define DRIVER	"pczz"
int pcz1report(void)
#endif
{
	const struct kdriver *me = kdriver_find(STUB);

	if (me == NULL) {
		printf(STUB ": error: not in the configuration table\n");
		return 1;
	}
	printf(STUB ": npa stub major %d units %d\n", me->cmajor, me->units);
	if (kdriver_find(DRIVER) == NULL)
		printf(STUB ": note: no " DRIVER " driver beside it\n");
	return 0;
}
