/* &a of an array a is a pointer to the whole array: arithmetic steps over
   the array, * gives the array back (sizeof *&a is its size), and it
   initialises a pointer to an array. */
void init_io(void);
void expect(int got, int want, int id);
int finish(void);

int a[3] = { 10, 20, 30 };
int m[2][3] = { { 1, 2, 3 }, { 4, 5, 6 } };
struct S { char tag; long arr[2]; } s = { 'x', { 7L, 8L } };
int (*pa)[3] = &a;
static char text[5] = "abcd";

int second(int (*p)[3]) { return (*p)[1]; }

int main(void)
{
    int local[4];
    int (*pl)[4] = &local;
    long (*ps)[2] = &s.arr;
    int (*row)[3] = &m[1];
    init_io();
    expect((char *)(&a + 1) - (char *)a, 6, 1);
    expect((int)sizeof *&a, 6, 2);
    expect((int)sizeof &a, 2, 3);
    expect((int)sizeof(&a + 1), 2, 4);
    expect((*pa)[2], 30, 5);
    expect(pa[0][1], 20, 6);
    expect(second(&a), 20, 7);
    expect((char *)(&local + 1) - (char *)&local[0], 8, 8);
    (*pl)[3] = 44;
    expect(local[3], 44, 9);
    expect((int)sizeof *pl, 8, 10);
    expect((int)(*ps)[1], 8, 11);
    expect((int)sizeof *&s.arr, 8, 12);
    expect((char *)(&s.arr + 1) - (char *)&s, 9, 13);
    expect((*row)[0], 4, 14);
    expect((char *)(&m[0] + 1) - (char *)m, 6, 15);
    expect((char *)(&m + 1) - (char *)m, 12, 16);
    expect((int)sizeof *&m, 12, 17);
    expect((int)sizeof *&m[1], 6, 18);
    expect((*&text)[1], 'b', 19);
    expect((char *)(&text + 1) - text, 5, 20);
    expect(*&a == a, 1, 21);
    expect((int)sizeof *&text, 5, 22);
    return finish();
}
