/*
 * What the stand-in kernel offers the driver objects linked into it.
 */
#ifndef KERNEL_H
#define KERNEL_H

/* One configured driver, from the kernel's configuration table. */
struct kdriver {
	const char	*name;
	const char	*prefix;
	int		cmajor;		/* -1: no character device */
	int		bmajor;		/* -1: no block device */
	int		cntls;		/* device lines in sdevice */
	int		units;		/* sum of their units */
	int		(*report)(void);
};

/* One data object of the drivers' space files: the build records their sizes
 * so that a driver can tell how far a table really reaches. */
struct ksym {
	const char	*name;
	const void	*addr;
	unsigned long	size;
};

extern const struct kdriver kdrivers[];
extern const int kndrivers;
extern const struct ksym ksymtab[];
extern const int knsyms;

/* Size in bytes of the named space object, -1 when there is none. */
long ksym_size(const char *name);
/* Bytes from p to the end of the space object that holds p, -1 when unknown. */
long ksym_avail(const void *p);
/* The configuration entry of a driver, NULL when it is not configured. */
const struct kdriver *kdriver_find(const char *name);
/* The kernel's DOS-emulation interrupt hook. */
int v86setint(void);

#endif
