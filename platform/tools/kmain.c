/*
 * Stand-in kernel: linked by idbuild with the configuration table it
 * generates, every configured driver's Driver.o and the compiled space
 * files. Run as "unix -report" it lets every driver report what it sees.
 */
#include <stdio.h>
#include <string.h>
#include "kernel.h"

long ksym_size(const char *name)
{
	int i;

	for (i = 0; i < knsyms; i++)
		if (strcmp(ksymtab[i].name, name) == 0)
			return (long)ksymtab[i].size;
	return -1;
}

long ksym_avail(const void *p)
{
	const char *c = p;
	int i;

	for (i = 0; i < knsyms; i++) {
		const char *s = ksymtab[i].addr;
		if (c >= s && c < s + ksymtab[i].size)
			return (long)(s + ksymtab[i].size - c);
	}
	return -1;
}

const struct kdriver *kdriver_find(const char *name)
{
	int i;

	for (i = 0; i < kndrivers; i++)
		if (strcmp(kdrivers[i].name, name) == 0)
			return &kdrivers[i];
	return NULL;
}

int v86setint(void)
{
	return 0;
}

int main(int argc, char **argv)
{
	int i, bad = 0;

	if (argc != 2 || strcmp(argv[1], "-report") != 0) {
		printf("unix: stand-in kernel with %d driver%s; run \"%s -report\" for their view\n",
		    kndrivers, kndrivers == 1 ? "" : "s", argv[0]);
		return argc == 1 ? 0 : 2;
	}
	printf("unix: drivers %d\n", kndrivers);
	for (i = 0; i < kndrivers; i++) {
		const struct kdriver *d = &kdrivers[i];
		printf("unix: driver %s prefix %s cmajor %d bmajor %d cntls %d units %d\n",
		    d->name, d->prefix, d->cmajor, d->bmajor, d->cntls, d->units);
	}
	for (i = 0; i < kndrivers; i++) {
		if (kdrivers[i].report == NULL) {
			printf("%s: no report\n", kdrivers[i].name);
			continue;
		}
		fflush(stdout);
		if (kdrivers[i].report() != 0)
			bad = 1;
		fflush(stdout);
	}
	return bad;
}
