/*
 * Line discipline module.
 */
#include "config.h"

int	ldterm_maxcanon = 256;	/* longest input line in canonical mode */
