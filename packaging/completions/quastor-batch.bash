# bash completion for quastor-batch. Plain compgen only, so it works with or without the
# bash-completion package. compgen prints one name a line; the lines are taken whole
# (mapfile), so a name with spaces stays one word, and -o filenames quotes it on the line.
_quastor_batch_reply() {
    mapfile -t COMPREPLY < <(compgen "$@")
}
_quastor_batch() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=
    [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
    --templates)
        mapfile -t COMPREPLY < <(compgen -f -X '!*.tmpl' -- "$cur"; compgen -d -- "$cur")
        return
        ;;
    --running-folder)
        _quastor_batch_reply -d -- "$cur"
        return
        ;;
    --encoding)
        _quastor_batch_reply -W 'cp932 utf-8 auto' -- "$cur"
        return
        ;;
    --summary)
        _quastor_batch_reply -W 'text json' -- "$cur"
        return
        ;;
    --link-template | --page-template | --links | -l | --pages | -p | --stem | --seed | -s | \
        --preview | --preview-bytes | --jobs | -j)
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        _quastor_batch_reply -W '--templates --link-template --page-template --links --pages
            --stem --memory --no-memory --running-folder --seed --check --force --encoding
            --preview --preview-bytes --quiet --verbose --summary --sync --jobs --help --version
            -l -p -s -n -q -v -h -V -j' -- "$cur"
        return
    fi
    _quastor_batch_reply -f -- "$cur"
}
complete -o filenames -F _quastor_batch quastor-batch
