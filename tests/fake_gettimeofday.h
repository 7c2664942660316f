/* A gettimeofday() defined by the test executable, which the library's call
 * binds to. Unarmed, it tells the real time. */
#ifndef VEKIMAGER_TESTS_FAKE_GETTIMEOFDAY_H
#define VEKIMAGER_TESTS_FAKE_GETTIMEOFDAY_H

#ifdef __cplusplus
extern "C" {
#endif

struct fake_gettimeofday_plan {
    int armed;      /* 0: behave like the real call */
    int result;     /* returned when armed */
    int store;      /* when armed: write sec/usec into the caller's timeval */
    long long sec;
    long long usec;
    int calls;      /* calls made while armed */
};

extern struct fake_gettimeofday_plan fake_gettimeofday;

#ifdef __cplusplus
}
#endif

#endif
