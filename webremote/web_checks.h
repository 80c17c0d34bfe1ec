/* What a request to the web remote must show before it is served: a Host
 * that names this computer (against DNS rebinding), for a POST an Origin
 * of that Host when there is one and a JSON body (against requests that
 * other pages make a browser send), and a Bearer token. Needs no
 * <windows.h>. */
#ifndef MIRABEAM_WEB_CHECKS_H
#define MIRABEAM_WEB_CHECKS_H

/* host (length bytes, the Host field's value): an IPv4 literal, "localhost"
 * or computer_name (letters in any case), each alone or with ":port" where
 * port is the server's own. */
int WebHostAllowed(const char *host, int length, const char *computer_name, unsigned port);

/* origin is exactly "http://" followed by host (scheme and host in any
 * case). */
int WebOriginMatches(const char *origin, int origin_length, const char *host, int host_length);

/* "application/json", with parameters after ";" or not, in any case. */
int WebContentTypeIsJson(const char *type, int length);

/* The token of "Bearer <token>" (the scheme in any case): *token and its
 * length, 1 when there is one. */
int WebBearerToken(const char *field, int length, const char **token, int *token_length);

#endif
