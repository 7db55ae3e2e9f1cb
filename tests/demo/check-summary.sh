#!/usr/bin/env bash
# The demo's summary, worked out from a client's live log: which request each
# mail or status reply serves, the time it took, and who was not served.
#   check-summary.sh SUMMARY_AWK
set -u
awk_file=$1
failures=0

# case NAME LOG EXPECTED: the summary of LOG must be EXPECTED.
case_() {
  local got
  got=$(printf '%s' "$2" | awk -f "$awk_file")
  if [[ $got != "$3" ]]; then
    echo "demo summary: FAILED: $1"
    diff <(echo "$3") <(echo "$got")
    failures=$((failures + 1))
  fi
}

case_ "every kind of request, each served" "# ready 1.5
[00:10.0] Ann Lee: /Host send list
[00:12.5] >> new to (Ann Lee): list
[00:13.0] Host: Quorvane Server List sent to: Ann Lee
[00:20.0] Bob: /host SEND 3
[00:21.0] >> forward to (Bob),: Cat pictures
[00:30.0] Cat: /Host find guitar
[00:34.0] >> new to (Cat),: find results
[00:40.0] Dan: /Host send status
[00:41.0] Host: Quorvane: Dan, 0 requests pending
[01:00.0] Eve: hello /Host send 1
" "  requests in the room:  4
  requests served:       4
  mails sent:            3
  time per request:      2.1 s on average, 4.0 s at most"

case_ "a request passed over and one asked again: the mail serves the later one" "[01:22.0] Fay: /Host send 5
[01:34.0] Fay: /Host send 5
[01:36.0] >> forward to (Fay),: Chess
[01:40.0] Spammer: /Host send 1
" "  requests in the room:  3
  requests served:       1
  mails sent:            1
  time per request:      2.0 s on average, 2.0 s at most
  not served (banned, requests off, or still waiting): Fay, Spammer"

case_ "a refused mail serves its request but is not counted as sent" "[00:05.0] Full Box: /Host send 1
[00:07.0] >> forward to (Full Box),: Summer (refused)
" "  requests in the room:  1
  requests served:       1
  mails sent:            0 (and 1 refused by the client)
  time per request:      2.0 s on average, 2.0 s at most"

case_ "a mail before the request does not serve it; minutes count" "[00:59.0] >> forward to (Gus),: early
[01:00.0] Gus: /Host send 2
[10:00.0] >> forward to (Gus),: late
" "  requests in the room:  1
  requests served:       1
  mails sent:            2
  time per request:      540.0 s on average, 540.0 s at most"

case_ "nothing asked" "[00:01.0] Host: hello
" "  requests in the room:  0
  requests served:       0
  mails sent:            0"

((failures == 0)) || exit 1
echo "demo summary: all cases right"
