/*
 * Stand-in for the download stub driver vex1: one minor device through
 * which the boot-time download program reaches the adapters. It has no
 * space file; its report says where the kernel put it.
 */
#include <stdio.h>
#include "kernel.h"

int vex1report(void)
{
	const struct kdriver *me = kdriver_find("vex1");
	const struct kdriver *vexa = kdriver_find("vexa");

	if (me == NULL) {
		printf("vex1: error: not in the configuration table\n");
		return 1;
	}
	printf("vex1: download stub major %d units %d\n", me->cmajor, me->units);
	if (vexa == NULL)
		printf("vex1: note: no vexa driver to download to\n");
	return 0;
}
