// The path-bound support routines, run through support_demo inside an
// emulated root with a stand-in idtune that records its calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Wraps s in single quotes for sh, turning each quote inside into '\'' (close, escaped quote,
// reopen): it's becomes 'it'\''s'.
std::string quote(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// idtune -f NAME VALUE: record the call and set the value in stune.
const char *const IDTUNE_STUB = R"(mkdir -p /etc/conf/bin
cat >/etc/conf/bin/idtune <<'EOS'
#!/bin/sh
echo "$*" >>/tmp/idtune.calls
[ "$1" = -f ] && shift
{ grep -v "^$1[[:space:]]" /etc/conf/cf.d/stune; printf '%s\t%s\n' "$1" "$2"; } >/tmp/stune.new
cat /tmp/stune.new >/etc/conf/cf.d/stune
EOS
chmod 755 /etc/conf/bin/idtune
cat >/etc/conf/cf.d/mtune <<'EOS'
NBUF	100	20	1000
NCALL	60	30	300
NAUTOPUSH	32	32	512
MAXMINOR	255	255	0x7fff
EOS
printf 'NBUF\t300\nNCALL\t100\n' >/etc/conf/cf.d/stune
mkdir -p /etc/nurv/vexa
rm -f /etc/nurv/vexa/tunable /tmp/idtune.calls
)";

// Skips without root or without the platform image. Each test gets a state directory named after
// it, cleared first.
class InRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "the emulated root needs root privileges";
        if (!fs::is_directory(fs::path(SVR4_IMAGE) / "etc/conf"))
            GTEST_SKIP() << "no platform image at " << SVR4_IMAGE;
        state = fs::path(STATE_BASE) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(state);
        fs::create_directories(state);
    }

    // Runs SCRIPT with sh in the root; returns its output, status in *rc.
    std::string run(const std::string &script, int *rc = nullptr)
    {
        // SVR4ROOT runs the quoted script with /bin/sh -c in the emulated root using this state.
        // 2>&1 merges stderr, so error messages appear in the returned text.
        std::string cmd = std::string("SVR4_IMAGE=") + SVR4_IMAGE + " " + SVR4ROOT + " -s " + state.string() +
            " -- /bin/sh -c " + quote(script) + " 2>&1";
        FILE *p = popen(cmd.c_str(), "r");
        std::string out;
        char buf[4096];
        size_t n;
        // Reads until EOF; if popen failed the output stays empty.
        while (p && (n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        int st = p ? pclose(p) : -1;
        if (rc)
            *rc = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return out;
    }

    std::string tmp_file(const char *name)
    {
        // Reads from the root's /tmp; a missing file yields an empty string because nothing can be
        // read.
        std::ifstream in(state / "tmp" / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path state;
};

// Raising by 128 lifts NCALL's max from 300 to 428, sets NAUTOPUSH to 256 and MAXMINOR to 0xffff,
// and records 128. idtune is called in the order NAUTOPUSH, MAXMINOR, NCALL, and each rewritten
// mtune line gains a trailing tab. NBUF is left alone.
TEST_F(InRoot, SingleFileLayoutInstallReinstallRemove)
{
    std::string out = run(std::string(IDTUNE_STUB) +
        "support_demo raise_tunables 128 /etc/nurv/vexa/tunable\n"
        "echo ==mtune; cat /etc/conf/cf.d/mtune\n"
        "echo ==state; cat /etc/nurv/vexa/tunable\n");
    EXPECT_EQ(out,
        "==mtune\n"
        "NBUF\t100\t20\t1000\n"
        "NCALL\t60\t30\t428\t\n"
        "NAUTOPUSH\t32\t32\t256\t\n"
        "MAXMINOR\t255\t255\t0xffff\t\n"
        "==state\n128\n");
    EXPECT_EQ(tmp_file("idtune.calls"), "-f NAUTOPUSH 256\n-f MAXMINOR 0x0ffff\n-f NCALL 428\n");

    // the same count again: nothing left to do
    out = run("rm -f /tmp/idtune.calls; support_demo raise_tunables 128 /etc/nurv/vexa/tunable\n"
              "cat /etc/conf/cf.d/mtune /etc/nurv/vexa/tunable\n");
    EXPECT_EQ(out,
        "NBUF\t100\t20\t1000\nNCALL\t60\t30\t428\t\nNAUTOPUSH\t32\t32\t256\t\n"
        "MAXMINOR\t255\t255\t0xffff\t\n128\n");
    EXPECT_EQ(tmp_file("idtune.calls"), "");

    // more ports: only the difference is added
    out = run("rm -f /tmp/idtune.calls; support_demo raise_tunables 192 /etc/nurv/vexa/tunable\n"
              "grep -E 'NCALL|NAUTOPUSH' /etc/conf/cf.d/mtune\n");
    // 192 - 128 = 64 is added to each: NCALL 428 to 492 and NAUTOPUSH 256 to 320.
    EXPECT_EQ(out, "NCALL\t60\t30\t492\t\nNAUTOPUSH\t32\t32\t320\t\n");
    EXPECT_EQ(tmp_file("idtune.calls"), "-f NAUTOPUSH 320\n-f NCALL 492\n");

    out = run("rm -f /tmp/idtune.calls; support_demo lower_tunables /etc/nurv/vexa/tunable\n"
              "grep -E 'NCALL|NAUTOPUSH' /etc/conf/cf.d/mtune; cat /etc/nurv/vexa/tunable\n");
    // Lowering subtracts the recorded 192 from both (492 to 300, 320 to 128) and resets the state
    // to 0.
    EXPECT_EQ(out, "NCALL\t60\t30\t300\t\nNAUTOPUSH\t32\t32\t128\t\n0\n");
    EXPECT_EQ(tmp_file("idtune.calls"), "-f NAUTOPUSH 128\n-f NCALL 300\n");
}

// With mtune.d present, each new max is written both to the mtune.d file that holds the tunable
// and to cf.d/mtune; buf, which holds none of them, is left unchanged. NCALL becomes 300 + 64 =
// 364.
TEST_F(InRoot, ModuleLayoutSetsOwnFileAndMtune)
{
    std::string out = run(std::string(IDTUNE_STUB) +
        "mkdir -p /etc/conf/mtune.d\n"
        "printf 'NAUTOPUSH\\t32\\t32\\t2048\\n' >/etc/conf/mtune.d/sad\n"
        "printf 'NCALL\\t60\\t30\\t300\\nMAXMINOR\\t255\\t255\\t0x7fff\\n' >/etc/conf/mtune.d/kernel\n"
        "printf 'NBUF\\t100\\t20\\t1000\\n' >/etc/conf/mtune.d/buf\n"
        "support_demo raise_tunables 64 /etc/nurv/vexa/tunable\n"
        "cd /etc/conf/mtune.d; for f in sad kernel buf ../cf.d/mtune; do echo \"==$f\"; cat $f; done\n");
    // NAUTOPUSH: merged max 2048, V = 64 (no stune value), N = 128
    EXPECT_EQ(out,
        "==sad\nNAUTOPUSH\t32\t32\t128\t\n"
        "==kernel\nNCALL\t60\t30\t364\t\nMAXMINOR\t255\t255\t0xffff\t\n"
        "==buf\nNBUF\t100\t20\t1000\n"
        "==../cf.d/mtune\nNBUF\t100\t20\t1000\nNCALL\t60\t30\t364\t\nNAUTOPUSH\t32\t32\t128\t\n"
        "MAXMINOR\t255\t255\t0xffff\t\n");
    EXPECT_EQ(tmp_file("idtune.calls"), "-f NAUTOPUSH 128\n-f MAXMINOR 0x0ffff\n-f NCALL 364\n");
}

// With autotune.d present, NCALL and MAXMINOR keep their lines exactly, with no trailing tab, and
// only NAUTOPUSH is passed to idtune.
TEST_F(InRoot, SelfTuningSystemLeavesNcallAndMaxminorAlone)
{
    std::string out = run(std::string(IDTUNE_STUB) +
        "mkdir -p /etc/conf/autotune.d\n"
        "printf 'MAXMINOR\\t0xffff\\nNAUTOPUSH\\t3000\\n' >>/etc/conf/cf.d/stune\n"
        "support_demo raise_tunables 100 /etc/nurv/vexa/tunable\n"
        "grep -E 'NCALL|NAUTOPUSH|MAXMINOR' /etc/conf/cf.d/mtune\n");
    // current 3000 above the max: 1892 + 100
    EXPECT_EQ(out, "NCALL\t60\t30\t300\nNAUTOPUSH\t32\t32\t1992\t\nMAXMINOR\t255\t255\t0x7fff\n");
    EXPECT_EQ(tmp_file("idtune.calls"), "-f NAUTOPUSH 1992\n");

    // removal still gives NCALL back, down to its floor
    out = run("rm -f /tmp/idtune.calls; echo 400 >/etc/nurv/vexa/tunable\n"
              "support_demo lower_tunables /etc/nurv/vexa/tunable\n"
              "grep -E 'NCALL|NAUTOPUSH' /etc/conf/cf.d/mtune\n");
    // With 400 recorded, NAUTOPUSH drops 1992 - 400 = 1592; NCALL would drop below zero and is
    // held at 50 instead.
    EXPECT_EQ(out, "NCALL\t60\t30\t50\t\nNAUTOPUSH\t32\t32\t1592\t\n");
    EXPECT_EQ(tmp_file("idtune.calls"), "-f NAUTOPUSH 1592\n-f NCALL 50\n");
}

TEST_F(InRoot, MissingConfigurationDirectoryEndsTheProgram)
{
    int rc = 0;
    std::string out = run(std::string(IDTUNE_STUB) +
            "rm -rf /etc/conf/cf.d\n"
            "support_demo raise_tunables 10 /etc/nurv/vexa/tunable\n",
        &rc);
    // raise_tunables ends the program with status 1 and a message that includes the system error
    // text.
    EXPECT_EQ(rc, 1);
    EXPECT_NE(out.find("Can't access to /etc/conf/cf.d directory.: No such file or directory"), std::string::npos)
        << out;
}

TEST_F(InRoot, TemporaryFileLinkIsNotFollowed)
{
    // Links at both temporary file names point to the victim. set_tunable_max and set_nscreen must
    // still update mtune and space.c while the victim keeps its text.
    std::string out = run(std::string(IDTUNE_STUB) +
        "echo precious >/etc/victim; ln -s /etc/victim /tmp/tmpfile.svi\n"
        "ln -s /etc/victim /tmp/tmpfile.nscr\n"
        "support_demo set_tunable_max /etc/conf/cf.d/mtune NBUF 2000; echo rc=$?\n"
        "mkdir -p /etc/conf/pack.d/vexa; printf '#define NSCREEN 0\\n' >/etc/conf/pack.d/vexa/space.c\n"
        "support_demo set_nscreen vexa 1\n"
        "cat /etc/victim; head -1 /etc/conf/cf.d/mtune; cat /etc/conf/pack.d/vexa/space.c\n");
    EXPECT_EQ(out, "rc=0\nprecious\nNBUF\t100\t20\t2000\t\n#define\tNSCREEN\t1\n");
}

TEST_F(InRoot, NscrHeaderAndSwitch)
{
    // With nscr and vexa removed, pczz is the first driver present and carries DEFS. set_nscreen
    // on a space.c that already holds 1 leaves it unchanged, and on pczk, which has no space.c,
    // creates nothing. Once nscr exists, every define is plain.
    std::string out =
        run("rm -rf /etc/conf/pack.d/nscr /etc/conf/pack.d/vexa /etc/nurv/mczz\n"
            "mkdir -p /etc/conf/pack.d/pczz /etc/conf/pack.d/wavx /etc/conf/pack.d/pczk\n"
            "printf '/* space */\\n#define NSCREEN 1\\n' >/etc/conf/pack.d/pczz/space.c\n"
            "support_demo write_nscr_header; cat /usr/include/sys/nvnscr.h\n"
            "support_demo set_nscreen pczz 1; cat /etc/conf/pack.d/pczz/space.c\n"
            "support_demo set_nscreen pczk 1; ls /etc/conf/pack.d/pczk\n"
            "mkdir /etc/conf/pack.d/nscr; support_demo write_nscr_header; cat /usr/include/sys/nvnscr.h\n");
    EXPECT_EQ(out,
        "/* This file is created by SVI for nscreen defines */\n"
        "#define NSCR_PCZZ \\\n"
        "unsigned\tint\tnscr_ndev = 0; \\\n"
        "unsigned\tint\tnscr_pd[1] = { 0 };\n"
        "#define NSCR_VEXA\n#define NSCR_PCZK\n#define NSCR_WAVX\n"
        "/* space */\n#define NSCREEN 1\n"
        "/* This file is created by SVI for nscreen defines */\n"
        "#define NSCR_VEXA\n#define NSCR_PCZZ\n#define NSCR_PCZK\n#define NSCR_WAVX\n");
}

}  // namespace
