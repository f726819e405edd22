// The argument-vector entries of the magnetic-coordinate subsystem
// (magcoords_entries.cpp): each passes its argument addresses, in order, to
// its core and returns 9.9, whatever the argument count says; whatever the
// core writes back into an argument (a replaced option) reaches the caller.
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "cores.hpp"
#include "kest/frame.h"
#include "kest/magcoords.h"

namespace {

using mc_test::kFill;
using mc_test::Point;
using Values = std::vector<double>;

// The routine called through its entry (argument count 0) or its core, on
// the same inputs; every output value, and options(3) where the core
// validates it.
struct Entry {
  // Label passed to SCOPED_TRACE, so that a failing check names the routine it came from.
  const char* name;
  // Builds fresh inputs on every call, so the entry run and the core run start from identical
  // data. It returns the outputs flattened into doubles, which the test compares bit for bit.
  std::function<Values(bool through_entry)> call;
  // True only for the two L* routines. Their lambdas append the caller's options[2] as the last
  // value, and the test then expects it to read 0.
  bool writes_back_options;
};

// The entries return float, so the check compares against 9.9f with float tolerance rather than
// against the double 9.9.
void expect_nine_point_nine(float r) { EXPECT_FLOAT_EQ(r, 9.9f); }

const Entry kEntries[] = {
    {"get_field",
     [](bool e) {
       Point p = mc_test::inner_point();
       // kext 5 is set only here; the core path and the entry path both read the same value
       // because each call builds its Point afresh.
       p.kext = 5;
       double b[4];
       // The addresses follow the core's parameter order. b receives the three field components
       // through the array pointer and the magnitude through &b[3], giving the four values
       // returned.
       void* a[12] = {&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                      p.maginput, b, &b[3]};
       if (e)
         expect_nine_point_nine(get_field_(0, a));
       else
         get_field1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2], p.maginput,
                     b, &b[3]);
       return Values(b, b + 4);
     },
     false},
    {"make_lstar",
     [](bool e) {
       Point p = mc_test::inner_point();
       p.options[2] = 15;  // replaced by 0 in the caller's array
       int n = 1;
       double o[6];
       // 17 addresses, and this call passes the matching count of 17.
       void* a[17] = {&n,      &p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1],
                      &p.x[2], p.maginput, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5]};
       if (e)
         expect_nine_point_nine(make_lstar_(17, a));
       else
         make_lstar1_(&n, &p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                      p.maginput, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5]);
       Values v(o, o + 6);
       // Appended last so that back() in the test reads the possibly replaced option.
       v.push_back(p.options[2]);
       return v;
     },
     true},
    {"make_lstar_shell_splitting",
     [](bool e) {
       Point p = mc_test::inner_point();
       p.options[2] = 15;
       int n = 1, nipa = 2;
       double alpha[2] = {90.0, 40.0}, bmin, mlt;
       // Each output column has a leading dimension of 100000 rows; two pitch angles need 200000.
       // The 7.0 fill shows which entries stay unwritten.
       std::vector<double> lm(200000, 7.0), lstar(200000, 7.0), bmirr(200000, 7.0), xj(200000, 7.0);
       void* a[19] = {&n,         &nipa,    &p.kext, p.options,    &p.sysaxes, &p.iyr,      &p.idoy,
                      &p.ut,      &p.x[0],  &p.x[1], &p.x[2],      alpha,      p.maginput,  lm.data(),
                      lstar.data(), bmirr.data(), &bmin, xj.data(), &mlt};
       if (e)
         expect_nine_point_nine(make_lstar_shell_splitting_(19, a));
       else
         make_lstar_shell_splitting1_(&n, &nipa, &p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0],
                                      &p.x[1], &p.x[2], alpha, p.maginput, lm.data(), lstar.data(), bmirr.data(),
                                      &bmin, xj.data(), &mlt);
       Values v;
       // Row 0 of the first pitch-angle column and row 0 of the second, at offset 100000.
       for (int k : {0, 100000})
         v.insert(v.end(), {lm[k], lstar[k], bmirr[k], xj[k]});
       v.insert(v.end(), {bmin, mlt, static_cast<double>(p.options[2])});
       return v;
     },
     true},
    {"lstar_phi",
     [](bool e) {
       // Two times with their own year and day arrays; every option is zero.
       int n = 2, which = 1, options[5] = {0, 0, 0, 0, 0}, iyr[2] = {2005, 1990}, idoy[2] = {80, 200};
       double lstar[2] = {4.2, 6.6}, phi[2];
       void* a[7] = {&n, &which, options, iyr, idoy, lstar, phi};
       if (e)
         expect_nine_point_nine(lstar_phi_(0, a));
       else
         lstar_phi1_(&n, &which, options, iyr, idoy, lstar, phi);
       return Values(phi, phi + 2);
     },
     false},
    {"get_mlt",
     [](bool e) {
       int iyr = 2004, idoy = 200;
       double ut = 30000.0, x[3] = {2.0, -5.0, 1.0}, mlt;
       void* a[5] = {&iyr, &idoy, &ut, x, &mlt};
       if (e)
         expect_nine_point_nine(get_mlt_(0, a));
       else
         get_mlt1_(&iyr, &idoy, &ut, x, &mlt);
       return Values{mlt};
     },
     false},
    {"drift_shell",
     [](bool e) {
       Point p = mc_test::inner_point();
       p.options[0] = 0;  // line 1 alone
       double s[4];
       // pos holds three coordinates per bl entry (3 × 48000). ind starts at 77 in both runs, so
       // an unwritten index compares equal either way.
       std::vector<double> bl(48000, 7.0), pos(144000, 7.0);
       std::vector<int> ind(48, 77);
       void* a[17] = {&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut,   &p.x[0],   &p.x[1], &p.x[2],
                      p.maginput, &s[0], &s[1],       bl.data(), &s[2], &s[3], pos.data(), ind.data()};
       if (e)
         expect_nine_point_nine(drift_shell_(0, a));
       else
         drift_shell1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                       p.maginput, &s[0], &s[1], bl.data(), &s[2], &s[3], pos.data(), ind.data());
       Values v(s, s + 4);
       v.insert(v.end(), ind.begin(), ind.end());
       // Only the first 3000 position values are compared, which keeps the flattened vector short.
       v.insert(v.end(), pos.begin(), pos.begin() + 3000);
       return v;
     },
     false},
    {"trace_field_line",
     [](bool e) {
       Point p = mc_test::inner_point();
       double s[3];
       // pos holds 3 × 1000 coordinates to match the 1000 field values in bl.
       std::vector<double> bl(1000, 7.0), pos(3000, 7.0);
       int n = 0;
       void* a[16] = {&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0],   &p.x[1],
                      &p.x[2], p.maginput, &s[0],     bl.data(), &s[1], &s[2], pos.data(), &n};
       if (e)
         expect_nine_point_nine(trace_field_line_(16, a));
       else
         trace_field_line1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                            p.maginput, &s[0], bl.data(), &s[1], &s[2], pos.data(), &n);
       Values v(s, s + 3);
       // The stored point count is kept as a double so that it joins the bitwise comparison.
       v.push_back(n);
       v.insert(v.end(), bl.begin(), bl.end());
       v.insert(v.end(), pos.begin(), pos.end());
       return v;
     },
     false},
    {"find_mirror_point",
     [](bool e) {
       Point p = mc_test::inner_point();
       // o[0] is Blocal and o[1] is Bmirr; &o[2] is read as a three-value array for the GEO mirror
       // point.
       double alpha = 40.0, o[5];
       void* a[14] = {&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut,  &p.x[0],
                      &p.x[1], &p.x[2],   &alpha,     p.maginput, &o[0], &o[1], &o[2]};
       if (e)
         expect_nine_point_nine(find_mirror_point_(0, a));
       else
         find_mirror_point1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                             &alpha, p.maginput, &o[0], &o[1], &o[2]);
       return Values(o, o + 5);
     },
     false},
    {"find_magequator",
     [](bool e) {
       Point p = mc_test::inner_point();
       // o[0] is Bmin; o[1..3] receive the equator position through the array pointer &o[1].
       double o[4];
       void* a[12] = {&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                      p.maginput, &o[0], &o[1]};
       if (e)
         expect_nine_point_nine(find_magequator_(0, a));
       else
         find_magequator1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                           p.maginput, &o[0], &o[1]);
       return Values(o, o + 4);
     },
     false},
    {"get_hemi",
     [](bool e) {
       Point p = mc_test::inner_point();
       // 99 is a sentinel; the test rejects a first value of 99, so a hemisphere the entry never
       // wrote fails.
       int h = 99;
       void* a[11] = {&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2],
                      p.maginput, &h};
       if (e)
         expect_nine_point_nine(get_hemi_(0, a));
       else
         get_hemi1_(&p.kext, p.options, &p.sysaxes, &p.iyr, &p.idoy, &p.ut, &p.x[0], &p.x[1], &p.x[2], p.maginput,
                    &h);
       return Values{static_cast<double>(h)};
     },
     false},
};

TEST(MagcoordsEntries, ForwardToTheirCoresAndReturnNinePointNine) {
  for (const Entry& en : kEntries) {
    SCOPED_TRACE(en.name);
    const Values via_entry = en.call(true);
    const Values via_core = en.call(false);
    // ASSERT stops this routine's checks before memcmp could read past the shorter vector.
    ASSERT_EQ(via_entry.size(), via_core.size());
    // Bitwise equality is stricter than ==: identical NaN bit patterns match, but 0.0 and -0.0 do
    // not.
    EXPECT_EQ(std::memcmp(via_entry.data(), via_core.data(), via_entry.size() * sizeof(double)), 0);
    // A computed result, not an untouched or failed one.
    EXPECT_NE(via_entry[0], kFill);
    // Catches the get_hemi sentinel surviving a call that wrote nothing.
    EXPECT_NE(via_entry[0], 99.0);
    // options(3) = 15 comes back as 0 through the entry.
    if (en.writes_back_options) {
      EXPECT_EQ(via_entry.back(), 0.0);
    }
  }
}

}  // namespace
