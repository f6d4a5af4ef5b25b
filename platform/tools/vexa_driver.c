/*
 * Stand-in for the vexa driver object: it does no I/O, it reads the tables
 * of its space file the way the driver does at start-up and reports them,
 * so that a built kernel shows which configuration it took in.
 */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include "kernel.h"

/* Defined by the generated space file. */
extern unsigned int vexancrd;
/* Reads the tables that the generated space file defines for the vexa driver and checks them
   against each other, printing one report line per fact. vexareport first sizes each table through
   the kernel's symbol records and compares the counts with vexancrd, then decodes every board's
   type and walks its configuration bytes with walk_config. Every mismatch goes through problem or
   check_count, which both raise the shared problems counter; vexareport resets it first and
   returns it, so 0 means consistent. */
extern unsigned int vexa_tot_chan;
extern unsigned int vexavaddr[], vexachbptr[], vexasched[];
extern unsigned int vexa_fw_tunable[], vexabrd[], vexavpix[], vexachan[];
extern unsigned int vexanports[], vexa_port[], vexa_mem[], vexa_altpin[];
extern unsigned char *vexa_config[];
extern unsigned short vexa_brd_type[];
/* Only on releases with the DOS emulation hook. */
extern int vexav86setint(void) __attribute__((weak));
/* Screen multiplexer: defined by one driver's space file through
 * sys/nvnscr.h, or by the nscr package itself. */
extern unsigned int nscr_ndev;
extern unsigned int nscr_pd[];
/* The driver uses the multiplexer space; the kernel must provide it. */
static unsigned int *volatile nscr_space = nscr_pd;

/* A board type is read as three octal digits: bus in the high digit, family in the middle, subtype
   in the low one. */
#define FAMILY		0070
#define SUBTYPE		0007
#define BUSTYPE		0700
#define T_KZ		0020
#define T_VEX		0030
#define T_PCLITE	0040
#define T_PCZK		0003
#define MAXLINES	2

static int problems;

static void problem(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static void problem(const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	printf("vexa: error: ");
	vprintf(fmt, ap);
	printf("\n");
	va_end(ap);
	problems++;
}

/* Entries of a table of elements of size sz, or -1 when the kernel has no
 * record of it. */
static long entries(const char *table, unsigned long sz)
{
	long n = ksym_size(table);

	return n < 0 ? -1 : n / (long)sz;
}

/* A negative n means the table's size is not recorded, and then nothing is checked. */
static void check_count(const char *what, long n, long want)
{
	if (n >= 0 && n != want) {
		printf("vexa: error: %s has %ld entries, expected %ld\n", what, n, want);
		problems++;
	}
}

static const char *family_name(unsigned t)
{
	static const char *names[] = { "T_COMZJ", "T_PCZZ", "T_KZ", "T_VEX",
		"T_PCLITE", "T_WVZZ", "T_CRZZ", "?" };
	/* The family digit indexes names: for example 0020 gives (020 >> 3) = 2, "T_KZ", and 0030
	   gives 3, "T_VEX". */
	return names[(t & FAMILY) >> 3];
}

static void type_text(unsigned t, char *buf, size_t len)
{
	static const char *sub[] = { "", "T_PCZM", "T_PCZV", "T_PCZK",
		"T_WV", "T_WV_PLUS", "?", "?" };
	const char *bus = "T_ISABUS";

	switch (t & BUSTYPE) {
	case 0100: bus = "T_MCBUS"; break;
	case 0200: bus = "T_EISABUS"; break;
	case 0400: bus = "T_PCIBUS"; break;
	case 0000: break;
	default: bus = "?"; break;
	}
	/* For example 0123 gives "T_KZ|T_PCZK|T_MCBUS", while a zero subtype drops the middle bar, so
	   0020 gives "T_KZ|T_ISABUS". */
	snprintf(buf, len, "%s%s%s|%s", family_name(t), (t & SUBTYPE) ? "|" : "",
	    sub[t & SUBTYPE], bus);
}

/* Boards whose synchronous lines carry concentrators. */
static int has_lines(unsigned t)
{
	return (t & FAMILY) == T_KZ || (t & FAMILY) == T_VEX;
}

/* Walks one board's configuration bytes; returns the ports they describe. */
static long walk_config(int b, const unsigned char *p)
{
	long avail, ports = 0;
	long i = 0;
	int line = 0, conc = 0, ended = 0;

	if (p == NULL) {
		problem("board %d: configuration pointer is null", b);
		return 0;
	}
	/* The walk may not go past the end of the space object holding p. When the kernel has no
	   record, 64 bytes bound the walk instead. */
	avail = ksym_avail(p);
	if (avail < 0) {
		printf("vexa: board %d configuration size unknown\n", b);
		avail = 64;
	}
	/* Byte grammar: 0xff ends the board, and 0x00 opens the next line and is followed by its speed
	   byte. Any other byte is a concentrator: its low 7 bits give ports, bit 7 means another
	   module byte follows, and a speed byte comes after the last one. */
	while (i < avail) {
		unsigned c = p[i];
		char chain[256];
		size_t used = 0;
		unsigned cports;

		if (c == 0xff) {
			ended = 1;
			break;
		}
		if (c == 0x00) {
			if (i + 1 >= avail) {
				problem("board %d: line %d has no speed byte", b, line + 1);
				i++;
				break;
			}
			line++;
			conc = 0;
			/* A line beyond the second is reported, but its concentrators are still walked and
			   counted. */
			if (line > MAXLINES)
				problem("board %d: line %d beyond the %d lines of a board", b, line, MAXLINES);
			printf("vexa: board %d line %d speed %u\n", b, line, p[i + 1]);
			i += 2;
			continue;
		}
		/* Bytes before the first line marker are reported and skipped one at a time. */
		if (line == 0) {
			problem("board %d: byte 0x%02x at offset %ld before any line", b, c, i);
			i++;
			continue;
		}
		conc++;
		cports = c & 0x7f;
		ports += cports;
		chain[0] = '\0';
		i++;
		/* For example 0x90 0x08 0x0e gives 16 ports, then module 8 with its high bit clear, which
		   stops the loop, and then speed 14, for 24 ports in all. */
		while ((c & 0x80) && i < avail) {
			c = p[i++];
			ports += c & 0x7f;
			used += snprintf(chain + used, sizeof(chain) - used, "%s%u",
			    used ? "," : "", c & 0x7f);
			/* snprintf returns the length it would have written, so used is clamped to keep chain
			   + used inside the buffer. */
			if (used >= sizeof(chain))
				used = sizeof(chain) - 1;
		}
		/* A concentrator is cut short when its last byte still has bit 7 set or no byte is left
		   for the speed. */
		if ((c & 0x80) || i >= avail) {
			problem("board %d: concentrator %d of line %d is cut short", b, conc, line);
			break;
		}
		printf("vexa: board %d line %d conc %d ports %u speed %u%s%s\n", b, line, conc,
		    cports, p[i], used ? " modules " : "", chain);
		i++;
	}
	if (!ended)
		problem("board %d: configuration has no 0xff terminator (%ld bytes)", b, avail);
	if (line == 0)
		printf("vexa: board %d no lines\n", b);
	return ports;
}

int vexareport(void)
{
	const struct kdriver *me = kdriver_find("vexa");
	unsigned nb = vexancrd, b;
	/* Each count is -1 when the table has no size record, and the b < n tests below then treat
	   every board's entry as present. */
	long nports = entries("vexanports", sizeof(vexanports[0]));
	long nport = entries("vexa_port", sizeof(vexa_port[0]));
	long nmem = entries("vexa_mem", sizeof(vexa_mem[0]));
	long nalt = entries("vexa_altpin", sizeof(vexa_altpin[0]));
	long ntype = entries("vexa_brd_type", sizeof(vexa_brd_type[0]));
	long ncfg = entries("vexa_config", sizeof(vexa_config[0]));
	unsigned long sum = 0;

	problems = 0;
	printf("vexa: boards %u channels %u\n", nb, vexa_tot_chan);
	if (me)
		printf("vexa: major %d\n", me->cmajor);
	printf("vexa: sizes sched %ld fw %ld brd %ld vpix %ld chan %ld vaddr %ld chbptr %ld\n",
	    entries("vexasched", 4), entries("vexa_fw_tunable", 4), entries("vexabrd", 4),
	    entries("vexavpix", 4), entries("vexachan", 4), entries("vexavaddr", 4),
	    entries("vexachbptr", 4));
	printf("vexa: nscreen devices %u\n", nscr_space ? nscr_ndev : 0);
	/* The weak declaration leaves the address null when no release supplies the hook. */
	printf("vexa: v86 hook %s\n", vexav86setint ? "yes" : "no");

	check_count("vexanports", nports, nb);
	check_count("vexa_port", nport, nb);
	check_count("vexa_mem", nmem, nb);
	check_count("vexa_altpin", nalt, nb);
	check_count("vexa_config", ncfg, nb);
	check_count("vexavaddr", entries("vexavaddr", 4), nb);
	check_count("vexachbptr", entries("vexachbptr", 4), nb);
	/* The schedule table holds two entries per channel. */
	check_count("vexasched", entries("vexasched", 4), 2L * vexa_tot_chan);
	if (ntype >= 0 && ntype < (long)nb)
		printf("vexa: note: vexa_brd_type has %ld entries for %u boards\n", ntype, nb);

	for (b = 0; b < nb; b++) {
		char type[64] = "none", io[16] = "-", mem[16] = "-", alt[16] = "-", np[16] = "-";
		unsigned t = 0;
		/* Boards past the end of a short vexa_brd_type keep the type "none" and t = 0. */
		int known = (ntype < 0 || (long)b < ntype);
		long cports;

		if (known) {
			t = vexa_brd_type[b];
			type_text(t, type, sizeof(type));
		}
		if (nports < 0 || (long)b < nports) {
			snprintf(np, sizeof(np), "%u", vexanports[b]);
			sum += vexanports[b];
		}
		if (nport < 0 || (long)b < nport)
			snprintf(io, sizeof(io), "0x%x", vexa_port[b]);
		if (nmem < 0 || (long)b < nmem)
			snprintf(mem, sizeof(mem), "0x%x", vexa_mem[b]);
		if (nalt < 0 || (long)b < nalt)
			snprintf(alt, sizeof(alt), "%u", vexa_altpin[b]);
		printf("vexa: board %u type %s ports %s io %s mem %s altpin %s\n",
		    b + 1, type, np, io, mem, alt);
		if (ncfg >= 0 && (long)b >= ncfg) {
			problem("board %u: no configuration array", b + 1);
			continue;
		}
		cports = walk_config(b + 1, vexa_config[b]);
		/* Only the K/Z and VEX families carry concentrators, so their line total must match
		   vexanports. Any other type, unknown ones included, must describe no ports. */
		if (known && has_lines(t)) {
			if (np[0] != '-' && cports != (long)vexanports[b])
				problem("board %u: lines carry %ld ports, vexanports says %u",
				    b + 1, cports, vexanports[b]);
		} else if (cports != 0) {
			problem("board %u: %ld ports on lines of a board without lines", b + 1, cports);
		}
	}
	/* The sum covers only boards whose vexanports entry is present. */
	if (sum != vexa_tot_chan)
		problem("channel total %u, boards sum to %lu", vexa_tot_chan, sum);
	if (problems)
		printf("vexa: %d inconsistencies\n", problems);
	else
		printf("vexa: consistent\n");
	return problems;
}
