/*
 * Seed text with NSCREEN defines in tab, commented and valueless forms.
 */
#include <sys/types.h>
#define	NSCREEN	0
int x;
#define NSCREEN 1 /* on */
#define NSCREEN
