/*
 * Stand-in for the pczz driver object (built with ZZ_MC: the mczz driver of
 * the MicroChannel boards). It does no I/O; it reads the tables of its
 * space file the way the driver does at start-up and reports them, so that
 * a built kernel shows which configuration it took in.
 */
#include <stdarg.h>
#include <stdio.h>
#include "kernel.h"

#ifdef ZZ_MC
#define ZZ(x)	mczz##x
#define NAME	"mczz"
#else
#define ZZ(x)	pczz##x
#define NAME	"pczz"
#endif

/* Defined by the generated space file. */
extern int ZZ(ncrd), ZZ(_tot_chan);
extern int ZZ(vaddr)[], ZZ(chbptr)[], ZZ(sched)[];
extern int ZZ(_fw_tunable)[], ZZ(brd)[], ZZ(vpix)[], ZZ(chan)[];
extern int ZZ(nports)[], ZZ(_port)[], ZZ(_mem)[], ZZ(_altpin)[];
/* Only on releases with the DOS emulation hook. */
extern int ZZ(v86setint)(void) __attribute__((weak));
/* Screen multiplexer: defined by one driver's space file through
 * sys/nvnscr.h, or by the nscr package itself. */
extern unsigned int nscr_ndev;
extern unsigned int nscr_pd[];
static unsigned int *volatile nscr_space = nscr_pd;

static int problems;

static void problem(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static void problem(const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	printf(NAME ": error: ");
	vprintf(fmt, ap);
	printf("\n");
	va_end(ap);
	problems++;
}

static long entries(const char *table)
{
	long n = ksym_size(table);

	return n < 0 ? -1 : n / (long)sizeof(int);
}

static void check_count(const char *what, long want)
{
	long n = entries(what);

	if (n >= 0 && n != want)
		problem("%s has %ld entries, expected %ld", what, n, want);
}

/* Entry b of a table, if the table reaches that far. */
static int known(const char *table, int b)
{
	long n = entries(table);

	return n < 0 || b < n;
}

int ZZ(report)(void)
{
	const struct kdriver *me = kdriver_find(NAME);
	int nb = ZZ(ncrd), b;
	long sum = 0;

	problems = 0;
	printf(NAME ": boards %d channels %d\n", nb, ZZ(_tot_chan));
	if (me)
		printf(NAME ": major %d\n", me->cmajor);
	printf(NAME ": sizes sched %ld fw %ld brd %ld vpix %ld chan %ld vaddr %ld chbptr %ld\n",
	    entries(NAME "sched"), entries(NAME "_fw_tunable"), entries(NAME "brd"),
	    entries(NAME "vpix"), entries(NAME "chan"), entries(NAME "vaddr"), entries(NAME "chbptr"));
	printf(NAME ": nscreen devices %u\n", nscr_space ? nscr_ndev : 0);
	printf(NAME ": v86 hook %s\n", ZZ(v86setint) ? "yes" : "no");

	check_count(NAME "nports", nb);
	check_count(NAME "_port", nb);
	check_count(NAME "_mem", nb);
	check_count(NAME "_altpin", nb);
	check_count(NAME "vaddr", nb);
	check_count(NAME "chbptr", nb);
	check_count(NAME "sched", 2L * ZZ(_tot_chan));
	/* One system file line per board. */
	if (me != NULL && me->cntls != nb)
		problem("%d boards, the system file configures %d", nb, me->cntls);

	for (b = 0; b < nb; b++) {
		char ports[16] = "-", io[16] = "-", mem[16] = "-", alt[16] = "-";
		int np = -1;

		if (known(NAME "nports", b)) {
			np = ZZ(nports)[b];
			snprintf(ports, sizeof(ports), "%d", np);
			sum += np;
		}
		if (known(NAME "_port", b))
			snprintf(io, sizeof(io), "0x%x", (unsigned)ZZ(_port)[b]);
		if (known(NAME "_mem", b))
			snprintf(mem, sizeof(mem), "0x%x", (unsigned)ZZ(_mem)[b]);
		if (known(NAME "_altpin", b))
			snprintf(alt, sizeof(alt), "%d", ZZ(_altpin)[b]);
		printf(NAME ": board %d ports %s io %s mem %s altpin %s\n", b + 1, ports, io, mem, alt);
		if (np >= 0 && np != 2 && np != 4 && np != 8 && np != 16)
			problem("board %d: %d ports, a board has 2, 4, 8 or 16", b + 1, np);
#ifdef ZZ_MC
		if (io[0] != '-' && ZZ(_port)[b] != 0)
			problem("board %d: a MicroChannel board has no I/O address", b + 1);
#else
		if (io[0] != '-' && ZZ(_port)[b] == 0)
			problem("board %d: no I/O address", b + 1);
		if (mem[0] != '-' && ZZ(_mem)[b] == 0)
			problem("board %d: no memory address", b + 1);
#endif
	}
	if (sum != ZZ(_tot_chan))
		problem("channel total %d, boards sum to %ld", ZZ(_tot_chan), sum);
	if (problems)
		printf(NAME ": %d inconsistencies\n", problems);
	else
		printf(NAME ": consistent\n");
	return problems;
}
