/*
 * Data for a driver of two boards: fixed counts, zeroed tables, per-board port, io, memory and
 * altpin arrays, and one configuration byte table per board reached through vexa_config. Board
 * types are built by or-ing a family code with a bus code. The file ends with a v86setint wrapper
 * and whatever NSCR_VEXA expands to in the included header.
 */
#include <sys/nvnscr.h>

#define SUBTYPE         0007
#define T_PCZJ          0000
#define T_PCZM          0001
#define T_PCZV          0002
#define T_PCZK          0003
#define T_WV            0004
#define T_WV_PLUS       0005
#define FAMILY          0070
#define T_COMZJ         0000
#define T_PCZZ          0010
#define T_KZ            0020
#define T_VEX           0030
#define T_PCLITE        0040
#define T_WVZZ          0050
#define T_CRZZ          0060
#define BUSTYPE         0700
#define T_ISABUS        0000
#define T_MCBUS         0100
#define T_EISABUS       0200
#define T_PCIBUS        0400

unsigned	int	vexancrd = 2;
/* 80 is the sum of vexanports, 48 + 32, and vexasched holds twice that. */
unsigned	int	vexa_tot_chan = 80;
unsigned	int	vexavaddr[2] = {0};
unsigned	int	vexachbptr[2] = {0};
unsigned	int	vexasched[160] = {0};
unsigned	int	vexa_fw_tunable[240] = {0};
unsigned	int	vexabrd[2560] = {0};
unsigned	int	vexavpix[560] = {0};
unsigned	int	vexachan[4080] = {0};
unsigned	int	vexanports[] = { 48, 32 };
unsigned	int	vexa_port[] = { 0x324, 0x300, };
unsigned	int	vexa_mem[] = { 0xd0000, 0xd8000, }; 
unsigned	int	vexa_altpin[] = { 1, 1,  }; 
unsigned	char	vexa1_config[] = { 
	00, 14,
		16, 10,
		0x80 + 16, 8,14,
	00, 12,
		8, 12,
	0xff
};
unsigned	char	vexa2_config[] = { 
	0xff
};
unsigned char *vexa_config[] = { 
	vexa1_config, vexa2_config, 
};
unsigned	short	vexa_brd_type[] = {
	T_KZ|T_ISABUS, T_PCLITE|T_ISABUS, 
}; 
int vexav86setint() { return(v86setint()); }

NSCR_VEXA 

