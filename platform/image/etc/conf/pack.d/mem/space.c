/*
 * Memory devices.
 */
#include "config.h"

int	mem_allow_kmem_write = 0;
