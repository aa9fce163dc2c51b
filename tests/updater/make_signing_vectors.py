#!/usr/bin/env python3
"""Writes the signature test vectors under tests/fixtures/signing/ from the
development keys in tests/fixtures/keys/ (made with `openssl genrsa ... 1024`).

Every token here comes from tsign.py, a signer written apart from the program,
so the program's verifier is checked against bytes it did not make itself.
Run from anywhere: python3 tests/updater/make_signing_vectors.py
"""
import hashlib, os, sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import tsign  # noqa: E402

fixtures = os.path.join(here, '..', 'fixtures')
keys = os.path.join(fixtures, 'keys')
out = os.path.join(fixtures, 'signing')
os.makedirs(out, exist_ok=True)

n, e, d = tsign.load_pem(os.path.join(keys, 'sign.pem'))
n2, e2, d2 = tsign.load_pem(os.path.join(keys, 'enc.pem'))
emBits, emLen, sLen, k = tsign.params(n)

# A small stand-in for an update program: some text and every byte value.
payload = b'Taviron update program stand-in\r\n' + bytes(range(256)) * 8 + b'\r\nend\r\n'
with open(os.path.join(out, 'payload.bin'), 'wb') as f:
    f.write(payload)


def salt(tag):  # fixed salts keep the vectors reproducible
    return hashlib.sha1(tag.encode()).digest()[:sLen]


def tok(v, key=(n, d), tag='valid', std=False):
    sig = tsign.sign(tsign.signed_value(payload, v), key[0], key[1], salt(tag), std)
    return (tsign.vbytes(v) + sig).hex().upper()


v = (1, 0, 4, 0)
valid = tok(v)
assert tsign.verify(tsign.signed_value(payload, v), n, e, bytes.fromhex(valid[16:]))

# A signature that is valid modulo n but not below n: s + n, searched over salts
# until it still fits into k bytes.
i = 0
while True:
    s = int(tok(v, tag='wrap%d' % i)[16:], 16)
    if s + n < 1 << (8 * k):
        break
    i += 1
wrapped = (tsign.vbytes(v) + (s + n).to_bytes(k, 'big')).hex().upper()
assert pow(s + n, e, n) == pow(s, e, n)

std_pss = tok(v, tag='std', std=True)
assert tsign.verify(tsign.signed_value(payload, v), n, e, bytes.fromhex(std_pss[16:]), std=True)
first_record = tok(v, key=(n2, d2), tag='first')
assert tsign.verify(tsign.signed_value(payload, v), n2, e2, bytes.fromhex(first_record[16:]))


# Correctly signed but malformed encodings, one fault each, so that every
# check of the encoding has a vector that only it refuses: the rest of each
# encoding (and the hash over message and salt) is valid.
def malformed(fault, tag):
    M = tsign.signed_value(payload, v)
    for i in range(1000):
        s_ = salt('%s%d' % (tag, i))
        H = tsign.sha1(b'\0' * 8 + tsign.sha1(M) + s_)
        ps = bytearray(emLen - sLen - 22)
        sep = 1
        if fault == 'padding':
            ps[len(ps) // 2] = 0x55
        if fault == 'separator':
            sep = 2
        db = bytearray(a ^ b for a, b in zip(bytes(ps) + bytes([sep]) + s_, tsign.mgf(H, emLen - 21)))
        db[0] &= 0xFF >> (8 * emLen - emBits)
        if fault == 'topbits':
            db[0] |= 0x80  # the bit above emBits
        em = bytes(db) + H + (b'\xbd' if fault == 'trailer' else b'\xbc')
        m = int.from_bytes(em, 'big')
        if m < n:  # only an encoding below the modulus can be signed
            break
    else:
        raise SystemExit('no salt gives an encoding below n for ' + fault)
    sig = pow(m, d, n).to_bytes(k, 'big')
    assert not tsign.verify(M, n, e, sig)
    return (tsign.vbytes(v) + sig).hex().upper()


# A valid token whose signature ends in the byte 00, searched over salts: a
# last pair that is no hex digits must not decode to it.
i = 0
while True:
    ends_zero = tok(v, tag='zero%d' % i)
    if ends_zero.endswith('00'):
        break
    i += 1


lines = [
    '; Signature test vectors, written by tests/updater/make_signing_vectors.py',
    '[vectors]',
    'key=' + tsign.key_text((n2, e2), (n, e)),
    # the signed value of payload.bin for 1.0.4.0
    'signedvalue=' + tsign.signed_value(payload, v).hex().upper(),
    # valid tokens, one for a version whose numbers need both bytes
    'valid=' + valid,
    'valid2=' + tok((2, 300, 65535, 4660), tag='valid2'),
    # invalid ones
    'stdpss=' + std_pss,
    'firstrecord=' + first_record,
    'wrapped=' + wrapped,
    'modulus=' + (tsign.vbytes(v) + n.to_bytes(k, 'big')).hex().upper(),
    # signed encodings with one fault each: trailer byte, zero padding,
    # separator byte, the bit above emBits
    'badtrailer=' + malformed('trailer', 'trailer'),
    'badpadding=' + malformed('padding', 'padding'),
    'badseparator=' + malformed('separator', 'separator'),
    'badtopbits=' + malformed('topbits', 'topbits'),
    # valid, with a signature whose last byte is 00
    'endszero=' + ends_zero,
]
with open(os.path.join(out, 'vectors.ini'), 'w', newline='\r\n') as f:
    f.write('\n'.join(lines) + '\n')
