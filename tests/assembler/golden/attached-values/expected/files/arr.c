/* A constant byte array named algo whose initializer lists no bytes. */
const unsigned char algo[] = {
};
