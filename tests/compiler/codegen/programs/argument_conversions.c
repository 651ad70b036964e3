/* Arguments with a prototype in scope are converted to the parameters'
   types as an assignment converts them: integers to float and double,
   longs cut to int, short, unsigned and char, floating values to integers,
   also through a function pointer and for a __pascal function. */
void init_io(void);
/* Each call passes an argument whose type differs from the prototype's parameter; the callee
   returns the converted value or stores it in got_f, got_l or got_ul, and expect compares it with
   the wanted value under a numbered check. init_io runs before the first check, and main returns
   what finish gives. */
void expect(int got, int want, int id);
int finish(void);

/* Float and double arguments both end up here, so checks 1 to 9 compare against float constants. */
static float got_f;
static long got_l;
static unsigned long got_ul;

void take_float(float v) { got_f = v; }
void take_double(double v) { got_f = (float)v; }
int take_int(int v) { return v; }
int take_short(short v) { return v; }
unsigned take_unsigned(unsigned v) { return v; }
int take_char(char v) { return v; }
int take_uchar(unsigned char v) { return v; }
void take_long(long v) { got_l = v; }
void take_ulong(unsigned long v) { got_ul = v; }
int sum3(char a, float b, long c) { return a + (int)b + (int)c; }
int __pascal pascal_pair(int a, float b) { return a * 10 + (int)b; }

int main(void)
{
    int i = -7;
    unsigned u = 40000u;
    char c = -3;
    unsigned char uc = 250;
    long n = 70000L;
    long big = 100000L;
    unsigned long un = 3000000000UL;
    float f = -2.75f;
    int (*pf)(int) = take_int;
    void (*pff)(float) = take_float;
    init_io();
    take_float(1);
    expect(got_f == 1.0f, 1, 1);
    take_double(2);
    expect(got_f == 2.0f, 1, 2);
    take_float(i);
    expect(got_f == -7.0f, 1, 3);
    take_float(u);
    expect(got_f == 40000.0f, 1, 4);
    take_float(c);
    expect(got_f == -3.0f, 1, 5);
    take_double(uc);
    expect(got_f == 250.0f, 1, 6);
    take_float(big);
    expect(got_f == 100000.0f, 1, 7);
    take_float(un);
    expect(got_f == 3000000000.0f, 1, 8);
    take_float(-5L);
    expect(got_f == -5.0f, 1, 9);
    /* 70000 cut to a 16-bit int keeps 70000 - 65536 = 4464. */
    expect(take_int(n), 4464, 10);
    expect(take_int(46L), 46, 11);
    expect(take_short(n), 4464, 12);
    expect((int)take_unsigned(n), 4464, 13);
    /* 4464 is 0x1170, and a char keeps its low byte, 0x70. */
    expect(take_char(n), 0x70, 14);
    expect(take_uchar(0x1234L), 0x34, 15);
    /* A float becomes an int by dropping its fraction, so -2.75 gives -2. */
    expect(take_int(f), -2, 16);
    expect(take_int(2.75), 2, 17);
    expect((int)take_unsigned(40000.0f), (int)40000u, 18);
    expect(take_char(f), -2, 19);
    take_long(f);
    expect(got_l == -2L, 1, 20);
    take_ulong(3000000000.0f);
    expect(got_ul == 3000000000UL, 1, 21);
    take_long(u);
    expect(got_l == 40000L, 1, 22);
    take_long(i);
    expect(got_l == -7L, 1, 23);
    take_ulong(i);
    /* -7 converted to unsigned long wraps to 2^32 - 7. */
    expect(got_ul == 0xFFFFFFF9UL, 1, 24);
    take_long(c);
    expect(got_l == -3L, 1, 25);
    take_long(uc);
    expect(got_l == 250L, 1, 26);
    expect(pf(n), 4464, 27);
    expect(pf(f), -2, 28);
    expect((*pf)(big), (int)(100000L & 0xFFFF), 29);
    pff(i);
    expect(got_f == -7.0f, 1, 30);
    pff(n);
    expect(got_f == 70000.0f, 1, 31);
    /* n becomes char 0x70, i becomes float -7 and f becomes long -2, so the sum is 0x70 - 7 - 2. */
    expect(sum3(n, i, f), 0x70 - 7 - 2, 32);
    expect(sum3(1L, 2, 3.5f), 6, 33);
    /* 65546 cut to int is 10 and i is -7.0f, so the result is 10 * 10 - 7 = 93. */
    expect(pascal_pair(65546L, i), 93, 34);
    expect(pascal_pair(2L, 3), 23, 35);
    return finish();
}
