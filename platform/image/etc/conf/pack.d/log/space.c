/*
 * STREAMS log driver.
 */
#include "config.h"

int	log_bsz = 256;		/* messages kept for readers */
