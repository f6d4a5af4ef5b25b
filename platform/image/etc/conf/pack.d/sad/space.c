/*
 * STREAMS administrative driver: the autopush table.
 */
#include "config.h"

#define NAUTOPUSH_ENTRIES	NAUTOPUSH

struct saddev {
	int	sa_flags;
	void	*sa_qp;
};

struct saddev	saddev[NUMSAD];
int	sadcnt = NUMSAD;
int	nautopush = NAUTOPUSH_ENTRIES;
